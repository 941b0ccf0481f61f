"""Glob patterns (fnmatch's) as tokens, and what texts they could match:
what tsan-run reads a line of its list by."""
import fnmatch


def glob_tokens(pattern):
    """The pattern as fnmatch reads it: ("star", ""), ("any", ""), ("class", "[...]") or ("char", c)."""
    tokens = []
    index = 0
    while index < len(pattern):
        character = pattern[index]
        if character == "*":
            tokens.append(("star", ""))
        elif character == "?":
            tokens.append(("any", ""))
        elif character == "[":
            end = index + 1
            end += pattern[end:end + 1] == "!"
            end += pattern[end:end + 1] == "]"
            end = pattern.find("]", end)
            if end >= 0:
                tokens.append(("class", pattern[index:end + 1]))
                index = end + 1
                continue
            tokens.append(("char", character))
        else:
            tokens.append(("char", character))
        index += 1
    return tokens


def could_begin_with(tokens, prefix):
    """Some text that the pattern of tokens matches begins with prefix."""
    states = skip_stars(tokens, {0})
    for character in prefix:
        states = skip_stars(tokens, {index + (tokens[index][0] != "star") for index in states
                                     if index < len(tokens) and token_takes(tokens[index], character)})
        if not states:
            return False
    return True


def skip_stars(tokens, states):
    """The states, with those that a star matching nothing leads to."""
    reached = set(states)
    for index in states:
        while index < len(tokens) and tokens[index][0] == "star":
            index += 1
            reached.add(index)
    return reached


def token_takes(token, character):
    kind, text = token
    if kind == "hexes":
        return character in "0123456789abcdef"
    return kind in ("star", "any") or (fnmatch.fnmatchcase(character, text) if kind == "class" else text == character)


def could_name_a_place(tokens, module_pattern):
    """Some name of a place that TSan cannot name otherwise, in a library
    that module_pattern names (LIBRARY+0xOFFSET), is matched by the pattern
    of tokens."""
    place = glob_tokens(module_pattern) + [("char", "+"), ("char", "0"), ("char", "x"), ("class", "[0-9a-f]"),
                                            ("hexes", "")]
    return globs_meet(tokens, place)


def globs_meet(first, second):
    """Some text is matched by both patterns of tokens."""
    repeated = ("star", "hexes")

    def closure(tokens, index):
        reached = {index}
        while index < len(tokens) and tokens[index][0] in repeated:
            index += 1
            reached.add(index)
        return reached

    alphabet = {text for kind, text in first + second if kind == "char"} | set("+0xa:\1")
    start = {(one, other) for one in closure(first, 0) for other in closure(second, 0)}
    seen = set(start)
    pending = list(start)
    while pending:
        one, other = pending.pop()
        if one == len(first) and other == len(second):
            return True
        if one == len(first) or other == len(second):
            continue
        for character in alphabet:
            if not (token_takes(first[one], character) and token_takes(second[other], character)):
                continue
            following = {(next_one, next_other)
                         for next_one in closure(first, one + (first[one][0] not in repeated))
                         for next_other in closure(second, other + (second[other][0] not in repeated))}
            for state in following - seen:
                seen.add(state)
                pending.append(state)
    return False
