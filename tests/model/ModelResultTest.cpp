/*
 * Pins the numeric values of the model's result codes, so that a changed definition is noticed. A
 * table pairs each code with its expected value, and one loop checks the value, the failure bit
 * and the upper half.
 */
#include <gtest/gtest.h>

#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryResult.h"

namespace {

TEST(ModelResultTest, CodesHaveTheirValuesAndAllFail)
{
    const struct
    {
        HRESULT code;
        uint32_t value;
    } codes[] = {
        {MODEL_E_OUT_OF_MEMORY, 0xA1010003u},
        {MODEL_E_INVALID_DIRECTORY, 0xA101000Au},
        {MODEL_E_DIRECTORY_IN_USE, 0xA101000Bu},
        {MODEL_E_NOT_FOUND, 0xA1010100u},
        {MODEL_E_INVALID_STATE, 0xA1010101u},
        {MODEL_E_TIMEOUT, 0xA1010105u},
        {MODEL_E_SUSPENDED, 0xA1010106u},
        {MODEL_E_NETWORK_SETTINGS, 0xA1010108u},
        {MODEL_E_SETTINGS, 0xA1010109u},
        {MODEL_E_NO_SAVE_DIRECTORY, 0xA101010Au},
        {MODEL_E_STORAGE_LESS, 0xA101010Bu},
        {MODEL_E_STORAGE_LESS_TRANSCODE, 0xA101010Cu},
        {MODEL_E_STORAGE_LESS_COMBINE, 0xA101010Du},
        {MODEL_E_FFMPEG_INVALID_DATA, 0xA101010Eu},
        {MODEL_E_FFMPEG_INVALID_ARGUMENT, 0xA101010Fu},
        {MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, 0xA1010110u},
        {MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, 0xA1010111u},
        {MODEL_E_FFMPEG_PERMISSION_DENIED, 0xA1010112u},
        {MODEL_E_FFMPEG_UNEXPECTED, 0xA1010113u},
    };
    for (const auto& c : codes)
    {
        EXPECT_EQ(c.value, static_cast<uint32_t>(c.code)) << std::hex << c.value;
        // FAILED tests the sign of the HRESULT, and every value starting with 0xA has the top bit
        // set.
        EXPECT_TRUE(FAILED(c.code)) << std::hex << c.value;
        // The shift drops the lower 16 bits, so 0xA1010105 becomes 0xA101.
        EXPECT_EQ(0xA101u, static_cast<uint32_t>(c.code) >> 16) << "facility of the model";
    }
    // A time-out is a failure, not a "nothing done".
    EXPECT_NE(S_FALSE, MODEL_E_TIMEOUT);
}

} // namespace
