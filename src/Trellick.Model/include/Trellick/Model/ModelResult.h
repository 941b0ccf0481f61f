#pragma once

#include "appfw/ComTypes.h"

// Failure codes of the model library and the application: 0xA0000000 | 0x101 << 16 | code.
// Every one of them is negative, so FAILED() holds for each.
#define MAKE_MODEL_E_HRESULT(code) static_cast<HRESULT>(0xA1010000u | static_cast<uint32_t>(code))

// Free physical memory is below the configured lower limit.
constexpr HRESULT MODEL_E_OUT_OF_MEMORY = MAKE_MODEL_E_HRESULT(0x0003);
// The download directory cannot be written.
constexpr HRESULT MODEL_E_INVALID_DIRECTORY = MAKE_MODEL_E_HRESULT(0x000A);
// The download directory is in use by another download service (of this or
// another running program).
constexpr HRESULT MODEL_E_DIRECTORY_IN_USE = MAKE_MODEL_E_HRESULT(0x000B);
// A record or a program that the operation needs does not exist.
constexpr HRESULT MODEL_E_NOT_FOUND = MAKE_MODEL_E_HRESULT(0x0100);
// The call is not allowed in the object's current state.
constexpr HRESULT MODEL_E_INVALID_STATE = MAKE_MODEL_E_HRESULT(0x0101);
// A stop did not finish within its time budget; the caller stops again later.
constexpr HRESULT MODEL_E_TIMEOUT = MAKE_MODEL_E_HRESULT(0x0105);
// The shot's download is suspended.
constexpr HRESULT MODEL_E_SUSPENDED = MAKE_MODEL_E_HRESULT(0x0106);
// The cloud service cannot be used with the network settings given.
constexpr HRESULT MODEL_E_NETWORK_SETTINGS = MAKE_MODEL_E_HRESULT(0x0108);
// The service's settings are unusable.
constexpr HRESULT MODEL_E_SETTINGS = MAKE_MODEL_E_HRESULT(0x0109);
// The download directory has gone.
constexpr HRESULT MODEL_E_NO_SAVE_DIRECTORY = MAKE_MODEL_E_HRESULT(0x010A);
// Too little disk space to download.
constexpr HRESULT MODEL_E_STORAGE_LESS = MAKE_MODEL_E_HRESULT(0x010B);
// Too little disk space to transcode.
constexpr HRESULT MODEL_E_STORAGE_LESS_TRANSCODE = MAKE_MODEL_E_HRESULT(0x010C);
// Too little disk space to combine.
constexpr HRESULT MODEL_E_STORAGE_LESS_COMBINE = MAKE_MODEL_E_HRESULT(0x010D);
// ffmpeg rejected the input data ("Invalid data found").
constexpr HRESULT MODEL_E_FFMPEG_INVALID_DATA = MAKE_MODEL_E_HRESULT(0x010E);
// ffmpeg rejected an argument ("Invalid argument").
constexpr HRESULT MODEL_E_FFMPEG_INVALID_ARGUMENT = MAKE_MODEL_E_HRESULT(0x010F);
// ffmpeg's device error ("Device not configure"), and a working directory or
// file that cannot be created.
constexpr HRESULT MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE = MAKE_MODEL_E_HRESULT(0x0110);
// ffmpeg failed to open a file ("Impossible to open").
constexpr HRESULT MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN = MAKE_MODEL_E_HRESULT(0x0111);
// ffmpeg was refused access ("Permission denied").
constexpr HRESULT MODEL_E_FFMPEG_PERMISSION_DENIED = MAKE_MODEL_E_HRESULT(0x0112);
// ffmpeg failed in any other way.
constexpr HRESULT MODEL_E_FFMPEG_UNEXPECTED = MAKE_MODEL_E_HRESULT(0x0113);
// The service's address answers a web page or text where a clip's video
// belongs (a sign-in portal, a web filter, a proxy's notice).
constexpr HRESULT MODEL_E_PAGE_IN_PLACE_OF_VIDEO = MAKE_MODEL_E_HRESULT(0x0120);
// A clip of the shot was not whole as the service sent it (its file missing,
// or not of the size its transfer recorded), several times in a row: the shot
// is held until the user requests it again. The codes after it name what the
// clip's bytes showed instead.
constexpr HRESULT MODEL_E_SHOT_HELD_NOT_WHOLE = MAKE_MODEL_E_HRESULT(0x0121);
// Held: a web page came in place of the clip's video.
constexpr HRESULT MODEL_E_SHOT_HELD_PAGE = MAKE_MODEL_E_HRESULT(0x0122);
// Held: the clip came cut short.
constexpr HRESULT MODEL_E_SHOT_HELD_CUT_SHORT = MAKE_MODEL_E_HRESULT(0x0123);
// Held: the clip came empty, or as bytes that are no video.
constexpr HRESULT MODEL_E_SHOT_HELD_NOT_VIDEO = MAKE_MODEL_E_HRESULT(0x0124);
// A clip's bytes, when its download ended, showed that they are not the
// service's file: it is put back to be fetched again, its failure alone.
constexpr HRESULT MODEL_E_CLIP_NOT_WHOLE = MAKE_MODEL_E_HRESULT(0x0125);
// ffmpeg failed on clips that are whole by their own bytes: its own message
// tells why (a tool that cannot run, a structure it does not read).
constexpr HRESULT MODEL_E_FFMPEG_FAILED = MAKE_MODEL_E_HRESULT(0x0126);
