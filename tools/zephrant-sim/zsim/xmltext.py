"""A tiny XML writer.

Elements that hold text are written on one line with the text directly after
the start tag (readers take an element's first child node as its value, so no
whitespace may stand before the text).  Elements with children are indented.
"""

XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>'


def escape_text(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def escape_attr(text):
    return escape_text(text).replace('"', "&quot;")


class E:
    """One element: a name, ordered attributes and either text or children."""

    __slots__ = ("name", "attrs", "text", "children")

    def __init__(self, name, text=None, attrs=None, children=None):
        self.name = name
        self.attrs = list(attrs or [])
        self.text = text
        self.children = list(children or [])

    def add(self, child):
        if child is not None:
            self.children.append(child)
        return child

    def render(self, indent=0, step=1):
        pad = " " * indent
        attrs = "".join(' %s="%s"' % (k, escape_attr(str(v)))
                        for k, v in self.attrs if v is not None)
        if self.children:
            inner = "\n".join(c.render(indent + step, step) for c in self.children)
            return "%s<%s%s>\n%s\n%s</%s>" % (pad, self.name, attrs, inner, pad, self.name)
        if self.text is None or self.text == "":
            return "%s<%s%s/>" % (pad, self.name, attrs)
        return "%s<%s%s>%s</%s>" % (pad, self.name, attrs, escape_text(str(self.text)), self.name)


class Raw:
    """Ready-made XML (a whole element) placed among an element's children."""

    __slots__ = ("xml",)

    def __init__(self, xml):
        self.xml = xml.strip()

    def render(self, indent=0, step=1):
        return self.xml


def text_el(name, value, attrs=None):
    """An element holding value as text, or None when value is None."""
    if value is None:
        return None
    return E(name, text=str(value), attrs=attrs)


def document(root):
    return XML_DECLARATION + "\n" + root.render() + "\n"
