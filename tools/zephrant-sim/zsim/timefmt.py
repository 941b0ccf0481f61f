"""Dates with a numeric UTC offset and 29.97 fps drop-frame time codes."""

import datetime

FPS_NUM = 30000
FPS_DEN = 1001


def zone(offset_minutes):
    return datetime.timezone(datetime.timedelta(minutes=offset_minutes))


def format_datetime(value):
    """YYYY-MM-DDThh:mm:ss+hh:mm; never "Z", always a numeric offset."""
    offset = value.utcoffset() or datetime.timedelta(0)
    minutes = int(offset.total_seconds() // 60)
    sign = "-" if minutes < 0 else "+"
    minutes = abs(minutes)
    return "%04d-%02d-%02dT%02d:%02d:%02d%s%02d:%02d" % (
        value.year, value.month, value.day, value.hour, value.minute,
        value.second, sign, minutes // 60, minutes % 60)


def parse_datetime(text):
    return datetime.datetime.fromisoformat(text)


def now(offset_minutes):
    return datetime.datetime.now(zone(offset_minutes)).replace(microsecond=0)


def frames_for_seconds(seconds):
    return max(1, round(seconds * FPS_NUM / FPS_DEN))


def drop_frame_timecode(frames):
    """Frame count as a 29.97 drop-frame time code HH:MM:SS;FF."""
    per_10_min = 17982
    per_min = 1798
    tens, rest = divmod(frames, per_10_min)
    if rest > 1:
        frames += 18 * tens + 2 * ((rest - 2) // per_min)
    else:
        frames += 18 * tens
    ff = frames % 30
    ss = (frames // 30) % 60
    mm = (frames // 1800) % 60
    hh = (frames // 108000) % 24
    return "%02d:%02d:%02d;%02d" % (hh, mm, ss, ff)
