"""Proxy media made by ffmpeg: H.264/AAC MP4 (29.97 fps, 48 kHz stereo) and a
JPEG icon from one encode.  Fixed encoder settings, one encoder thread and
bit-exact flags make the same variant give the same bytes every time."""

import shutil
import subprocess

from ..timefmt import FPS_DEN, FPS_NUM

BITEXACT = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
            "-map_metadata", "-1"]


class MediaError(RuntimeError):
    pass


def find_ffmpeg():
    path = shutil.which("ffmpeg")
    if not path:
        raise MediaError("ffmpeg is not installed (apt-get install ffmpeg)")
    return path


def encode(ffmpeg, mp4_path, icon_path, frames, size, hue, tone, video_kbps, audio_kbps):
    """One variant: testsrc2 pattern turned by hue degrees and a sine tone."""
    seconds = "%.6f" % (frames * FPS_DEN / FPS_NUM)
    width, height = size
    video = "testsrc2=size=%dx%d:rate=%d/%d:duration=%s,hue=h=%d" % (
        width, height, FPS_NUM, FPS_DEN, seconds, hue)
    audio = "sine=frequency=%d:sample_rate=48000:duration=%s" % (tone, seconds)
    icon_w = max(2, width // 2 // 2 * 2)
    icon_h = max(2, height // 2 // 2 * 2)
    cmd = [ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
           "-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio,
           "-filter_complex", "[0:v]split=2[v][i];[i]scale=%d:%d,trim=end_frame=1[icon]" % (icon_w, icon_h),
           "-map", "[v]", "-map", "1:a",
           "-c:v", "libx264", "-preset", "veryfast", "-profile:v", "high", "-pix_fmt", "yuv420p",
           "-g", "30", "-b:v", "%dk" % video_kbps, "-maxrate", "%dk" % (video_kbps * 2),
           "-bufsize", "%dk" % (video_kbps * 2), "-threads", "1",
           "-c:a", "aac", "-b:a", "%dk" % audio_kbps, "-ar", "48000", "-ac", "2",
           ] + BITEXACT + ["-movflags", "+faststart", "-f", "mp4", mp4_path,
           "-map", "[icon]", "-frames:v", "1", "-q:v", "5", "-threads", "1",
           ] + BITEXACT + ["-f", "image2", icon_path]
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise MediaError("ffmpeg failed (%d): %s" % (
            result.returncode, result.stderr.decode("utf-8", "replace").strip()))
