"""Clip-metadata documents: the ClipMain document of a clip and the editable
ClipMetadata record (GET/PUT rest/clips_metadata/{m}).

A clip is held as a plain dict (the form stored in dataset.json); see
dataset/build.py for its keys.
"""

import xml.etree.ElementTree as ET

from .xmltext import E, document, text_el
from .timefmt import drop_frame_timecode

URN_V31 = "urn:schemas-Tessmark:Quor:ClipMetadata:v3.1"
URN_DORVEX = "urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0"
URN_SILVANE = "urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0"

# Editable properties: key in the clip's "meta" dict -> element path below
# ClipMetadata.  SceneNo. and TakeNo. are numbers (None = no number).
EDITABLE = [
    ("UserClipName", ("UserClipName",)),
    ("Creator", ("Access", "Creator")),
    ("Shooter", ("Shoot", "Shooter")),
    ("PlaceName", ("Shoot", "Location", "PlaceName")),
    ("Altitude", ("Shoot", "Location", "Altitude")),
    ("Longitude", ("Shoot", "Location", "Longitude")),
    ("Latitude", ("Shoot", "Location", "Latitude")),
    ("ProgramName", ("Scenario", "ProgramName")),
    ("SceneNo.", ("Scenario", "SceneNo.")),
    ("TakeNo.", ("Scenario", "TakeNo.")),
    ("Reporter", ("News", "Reporter")),
    ("Purpose", ("News", "Purpose")),
    ("Object", ("News", "Object")),
]
NUMBER_KEYS = ("SceneNo.", "TakeNo.")


class MetadataError(ValueError):
    """A clip-metadata body that cannot be read."""


def _group(name, children):
    children = [c for c in children if c is not None]
    return E(name, children=children) if children else None


def _connection(name, ref):
    if not ref:
        return None
    return E(name, children=[text_el("ClipName", ref["name"]),
                             text_el("GlobalClipID", ref["gid"])])


def _number_text(value):
    return None if value is None else str(value)


def clip_main(clip):
    """The ClipMain element of a clip's document."""
    m = clip["meta"]
    proxy = clip["proxy"]
    relation = E("Relation", children=[
        text_el("OffsetInShot", clip["offset_in_shot"]),
        text_el("GlobalShotID", clip["global_shot_id"]),
        _group("Connection", [_connection("Top", clip["top"]),
                              _connection("Previous", clip.get("previous")),
                              _connection("Next", clip.get("next"))]),
    ])
    video = E("Video", children=[
        text_el("VideoFormat", "AVC-I"),
        text_el("Codec", "AVC", attrs=[("Class", "High422"), ("BitRate", "50")]),
        text_el("FrameRate", "29.97p", attrs=[("DropFrameFlag", "true")]),
        text_el("StartTimecode", clip["start_timecode"]),
        text_el("AspectRatio", "16:9"),
        text_el("ActivePixel", 1920),
        text_el("ActiveLine", 1080),
        text_el("BitDepth", 10),
        text_el("TimecodeType", "DropFrame"),
    ])
    audios = [E("Audio", children=[
        text_el("AudioFormat", "LPCM"),
        text_el("Codec", "LPCM", attrs=[("BitRate", "1.536")]),
        text_el("Channel", 1),
        text_el("SamplingRate", 48000),
        text_el("BitsPerSample", 16),
    ]) for _ in range(proxy["audio_tracks"])]
    memos = [E("Memo", children=[text_el("Offset", memo.get("Offset")),
                                 text_el("Person", memo.get("Person")),
                                 text_el("Text", memo.get("Text"))])
             for memo in m.get("Memos", [])]
    proxy_el = E("Proxy", children=[
        text_el("ProxyFormat", "MP4"),
        E("ProxyElementList", children=[
            E("ProxyVideo", children=[
                text_el("ProxyVideoCodec", "H.264"),
                text_el("ProxyVideoBitRate", proxy["video_bitrate"]),
                text_el("ProxyFrameRate", "29.97/1"),
                text_el("ProxyResolution", proxy["resolution"]),
                text_el("AspectRatio", "16:9"),
                text_el("OnScreenTimecode", "OFF"),
            ]),
        ] + [E("ProxyAudio", children=[
            text_el("ProxyAudioCodec", "AAC"),
            text_el("ProxyAudioBitRate", proxy["audio_bitrate"]),
            text_el("ProxySamplingRate", 48000),
            text_el("OriginalChannel", i + 1),
        ]) for i in range(proxy["audio_tracks"])]),
    ])
    metadata = E("ClipMetadata", children=[c for c in [
        text_el("UserClipName", m.get("UserClipName")),
        text_el("DataSource", m.get("DataSource")),
        text_el("ShotMark", m.get("ShotMark")),
        _group("Access", [text_el("Creator", m.get("Creator")),
                          text_el("CreationDate", m.get("CreationDate")),
                          text_el("LastUpdatePerson", m.get("LastUpdatePerson")),
                          text_el("LastUpdateDate", m.get("LastUpdateDate"))]),
        _group("Device", [text_el("Manufacturer", m.get("Manufacturer")),
                          text_el("SerialNo.", m.get("SerialNo.")),
                          text_el("ModelName", m.get("ModelName"))]),
        _group("Shoot", [text_el("Shooter", m.get("Shooter")),
                         text_el("StartDate", m.get("StartDate")),
                         text_el("EndDate", m.get("EndDate")),
                         _group("Location", [text_el(k, m.get(k)) for k in (
                             "Altitude", "Longitude", "Latitude", "Source", "PlaceName")])]),
        _group("Scenario", [text_el("ProgramName", m.get("ProgramName")),
                            text_el("SceneNo.", _number_text(m.get("SceneNo."))),
                            text_el("TakeNo.", _number_text(m.get("TakeNo.")))]),
        _group("News", [text_el(k, m.get(k)) for k in ("Reporter", "Purpose", "Object")]),
        _group("MemoList", memos),
        proxy_el,
    ] if c is not None])
    content = E("ClipContent", children=[
        text_el("ClipName", clip["name"]),
        text_el("Format", clip["format"]),
        text_el("GlobalClipID", clip["global_clip_id"]),
        text_el("Duration", clip["frames"],
                attrs=[("timecode", drop_frame_timecode(clip["frames"]))]),
        text_el("EditUnit", clip["edit_unit"]),
        relation,
        E("EssenceList", children=[video] + audios),
        metadata,
    ])
    return E("ClipMain", attrs=[("xmlns", clip["urn"])], children=[content])


def clip_document(clip):
    """The whole clip-metadata file (CLIP file) of a clip, as text."""
    return document(clip_main(clip))


def editable_document(clip):
    """The ClipMetadata record of rest/clips_metadata/{m}."""
    m = clip["meta"]

    def t(key):
        return text_el(key, m.get(key))

    root = E("ClipMetadata", children=[c for c in [
        t("UserClipName"),
        _group("Access", [t("Creator")]),
        _group("Shoot", [t("Shooter"),
                         _group("Location", [t(k) for k in (
                             "PlaceName", "Altitude", "Longitude", "Latitude")])]),
        E("Scenario", children=[c for c in [
            t("ProgramName"),
            E("SceneNo.", text=_number_text(m.get("SceneNo."))),
            E("TakeNo.", text=_number_text(m.get("TakeNo.")))] if c is not None]),
        _group("News", [t(k) for k in ("Reporter", "Purpose", "Object")]),
    ] if c is not None])
    return document(root)


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def _child(element, name):
    for child in element:
        if _local(child.tag) == name:
            return child
    return None


def _strtoul(text):
    digits = ""
    for ch in (text or "").lstrip():
        if not ch.isdigit() or not ch.isascii():
            break
        digits += ch
    return int(digits) & 0xFFFFFFFF if digits else 0


def parse_editable(body):
    """Reads a PUT body (an "entry" around "ClipMetadata", or a bare
    "ClipMetadata") into {key: value}; absent properties map to None."""
    try:
        root = ET.fromstring(body)
    except ET.ParseError as exc:
        raise MetadataError("body is not well-formed XML: %s" % exc)
    record = root if _local(root.tag) == "ClipMetadata" else _child(root, "ClipMetadata")
    if record is None:
        raise MetadataError("no ClipMetadata element")
    values = {}
    for key, path in EDITABLE:
        element = record
        for name in path:
            element = _child(element, name)
            if element is None:
                break
        if element is None:
            values[key] = None
        elif key in NUMBER_KEYS:
            number = _strtoul(element.text)
            values[key] = number if number else None
        else:
            values[key] = element.text or ""
    return values


def apply_editable(clip, values):
    """Replaces the clip's editable properties by values (parse_editable)."""
    for key, _ in EDITABLE:
        clip["meta"][key] = values.get(key)
