#pragma once

#include <cstdio>
#include <string>

#include "EventLines.h"
#include "Trellick/Model/Service/CombineStatus.h"
#include "Trellick/Model/Service/IProxyCombineEventListener.h"

// A combine's events written down as lines: "<shot> <status>", "<shot> Error"
// and "error 0x<result>".
class CombineEventLines : public Trellick::Model::Service::IProxyCombineEventListener, public EventLines
{
public:
    HRESULT OnShotCombineStatusChanged(long long shotId, Trellick::Model::Service::CombineStatus status,
                                       bool) override
    {
        return Add(std::to_string(shotId) + " " + Trellick::Model::Service::ToCombineStatusString(status));
    }
    HRESULT OnShotCombineStatusError(long long shotId) override { return Add(std::to_string(shotId) + " Error"); }
    HRESULT OnShotCombineProgressUpdated(long long, float) override { return S_OK; }
    // "error 0x…", and ffmpeg's own words after a blank when it has any.
    HRESULT OnShotCombineError(int hr, const char* toolMessage) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "error 0x%08X", static_cast<unsigned>(hr));
        const std::string words = toolMessage != nullptr ? toolMessage : "";
        return Add(words.empty() ? std::string(text) : std::string(text) + " " + words);
    }
};
