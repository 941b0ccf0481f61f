/*
 * Runs the device calls through a service made by CreateSimWebService, which answers requests from
 * its own state instead of from scripted replies. Registered devices persist between calls on the
 * same service, so the first test depends on its order: register, list, describe, remove. The
 * download tests go on to the file system, writing into a temporary directory and reading the
 * result back. The last test covers a transfer that does not finish and has to be stopped by hand.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Device/TransferWait.h"
#include "ErrorText.h"
#include "TransferTestSupport.h"
#include "Trellick/SDK/DeviceRegistInfo.h"
#include "Trellick/SDK/IDeviceEntryElement.h"
#include "Trellick/SDK/IEquipmentDetailElement.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IUserDeviceElement.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

namespace {

// The serials of a device list, in order.
std::vector<std::string> Serials(IDataElementList* pList)
{
    // Entries that do not offer the device entry interface are skipped, so the result can be
    // shorter than the list. Equipment is used without a null check, which means that each entry
    // read here must have it.
    std::vector<std::string> serials;
    for (unsigned int i = 0; i < static_cast<unsigned int>(pList->GetElementCount()); ++i)
    {
        ComPtr<IDeviceEntryElement> pEntry;
        if (SUCCEEDED(pList->GetElement(i)->QueryInterface(IID_IDeviceEntryElement, reinterpret_cast<void**>(&pEntry))))
            serials.push_back(pEntry->GetDeviceContent()->GetEquipment()->GetSerial());
    }
    return serials;
}

} // namespace

TEST(DeviceSimulatedServiceTest, RegisteredCamcorderIsListedDescribedAndRemoved)
{
    ComPtr<IWebService> pService = CreateSimWebService();
    DeviceRegistInfo device;
    device.company = "sdk company";
    // Spaces, angle brackets and ampersands in these values have to survive both directions:
    // escaped in the path and the XML, and equal to the original when read back.
    device.deviceName = "Cam <1> & co";
    device.networkId = "N-7";
    device.serial = "SER 7";
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, pService->CreateNewDevice(device, "en", &pError)) << ErrorText::Error(pError);
    // Clears the pointer so that a text found after the next call can only come from that call.
    // Registering the same serial again is the conflict being provoked.
    pError.Reset();
    // The real client reports a 4xx answer as a failed send, with its own code.
    EXPECT_TRUE(FAILED(pService->CreateNewDevice(device, "", &pError)));
    EXPECT_NE(std::string::npos, ErrorText::Error(pError).find(" : 409 Conflict")) << ErrorText::Error(pError);

    ComPtr<IDataElementList> pList;
    ASSERT_EQ(S_OK, pService->GetDeviceList("sdk company", 1, "true", nullptr, 10, nullptr, nullptr, nullptr, nullptr,
                                            &pList, nullptr));
    // Exactly one serial also shows that the refused second registration added nothing.
    EXPECT_EQ(std::vector<std::string>{"SER 7"}, Serials(pList));

    ComPtr<IEquipmentDetailElement> pDetail;
    ASSERT_EQ(S_OK, pService->GetDeviceInformation("sdk company", "SER 7", nullptr, &pDetail, nullptr));
    EXPECT_STREQ("Cam <1> & co", pDetail->GetName());
    EXPECT_STREQ("N-7", pDetail->GetNetworkID());
    ASSERT_NE(nullptr, pDetail->GetStatus());
    EXPECT_STREQ("SER 7", pDetail->GetStatus()->GetStreaming()->GetDevice()->GetSerial());
    IEquipmentDetailElement* pNotWritten = nullptr;
    // With "true" the call only asks whether the device exists: the answer is S_OK and the pointer
    // stays null.
    EXPECT_EQ(S_OK, pService->GetDeviceInformation("sdk company", "SER 7", "true", &pNotWritten, nullptr));
    EXPECT_EQ(nullptr, pNotWritten);

    EXPECT_EQ(S_OK, pService->DeleteDevice("sdk company", "SER 7", nullptr));
    IEquipmentDetailElement* pGone = nullptr;
    pError.Reset();
    EXPECT_TRUE(FAILED(pService->GetDeviceInformation("sdk company", "SER 7", nullptr, &pGone, &pError)));
    EXPECT_EQ("WebService::GetDeviceInformation()", ErrorText::Source(pError));
    EXPECT_EQ(nullptr, pGone);
    // The first removal took the device away, so repeating it is an error and not a silent
    // success.
    EXPECT_TRUE(FAILED(pService->DeleteDevice("sdk company", "SER 7", nullptr)));
}

TEST(DeviceSimulatedServiceTest, MemberCamcordersArriveOnePagePerElement)
{
    ComPtr<IWebService> pService = CreateSimWebService();
    ComPtr<IDataElementList> pList;
    // Page 0 reads all pages. The simulated member has a single page, so one element holds both
    // camcorders.
    ASSERT_EQ(S_OK, pService->GetUserDeviceList(nullptr, nullptr, 0, &pList, nullptr));
    ASSERT_EQ(1u, pList->GetElementCount());
    ComPtr<IUserDeviceElement> pPage;
    ASSERT_EQ(S_OK, pList->GetElement(0)->QueryInterface(IID_IUserDeviceElement, reinterpret_cast<void**>(&pPage)));
    EXPECT_EQ(2u, pPage->GetDeviceEntryList()->GetElementCount());
    ASSERT_NE(nullptr, pPage->GetContent());
    EXPECT_STREQ("Cam A", pPage->GetContent()->GetEquipment()->GetName());
}

TEST(DeviceSimulatedServiceTest, CameraProfileIsWrittenToTheGivenFile)
{
    ComPtr<IWebService> pService = CreateSimWebService();
    TempDir dir;
    const std::string path = dir.Path("profile.zip");
    // Prefills the target with 5000 bytes. If the download only overwrote the start, the size
    // would still be 5000 instead of 36.
    WriteFile(path, std::string(5000, 'x'));
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, pService->DownloadCameraProfile(nullptr, "", nullptr, path.c_str(), &pError))
        << ErrorText::Error(pError);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(36u, bytes.size()) << "an older, longer file is replaced";
    // "PK" at position 0 is how a ZIP archive begins.
    EXPECT_EQ(0u, bytes.find("PK"));

    pError.Reset();
    // A null or empty password was accepted above; one that is given but wrong is refused with
    // 401. The result is plain E_FAIL, and the text starts with that code.
    EXPECT_EQ(E_FAIL, pService->DownloadCameraProfile(nullptr, nullptr, "wrong <&> password", path.c_str(), &pError));
    EXPECT_EQ("WebService::DownloadCameraProfile()", ErrorText::Source(pError));
    EXPECT_NE(std::string::npos, ErrorText::Error(pError).find(" : 401 ")) << ErrorText::Error(pError);
    EXPECT_EQ(0u, ErrorText::Error(pError).find("[0x80004005] "));

    // The directory is never created, so the failure comes from opening the target file and not
    // from the service's answer.
    const std::string missing = dir.Path("no such dir/profile.zip");
    pError.Reset();
    EXPECT_EQ(E_FAIL, pService->DownloadCameraProfile(nullptr, nullptr, nullptr, missing.c_str(), &pError));
    EXPECT_NE(std::string::npos, ErrorText::Error(pError).find("Failed to open file")) << ErrorText::Error(pError);
}

TEST(DeviceSimulatedServiceTest, StreamPictureAndCommand)
{
    ComPtr<IWebService> pService = CreateSimWebService();
    TempDir dir;
    const std::string path = dir.Path("thumb.jpg");
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, pService->DownloadCameraThumbnail("S1001", path.c_str(), &pError)) << ErrorText::Error(pError);
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(2054u, bytes.size());
    // A JPEG starts with FF D8 and ends with FF D9. Checking both ends together with the size
    // shows that the picture arrived complete.
    EXPECT_EQ(std::string("\xff\xd8", 2), bytes.substr(0, 2));
    EXPECT_EQ(std::string("\xff\xd9", 2), bytes.substr(bytes.size() - 2));
    EXPECT_FALSE(pError);

    EXPECT_EQ(S_OK, pService->SendCameraControlCommand("S1001", "rec", nullptr));
}

TEST(DeviceSimulatedServiceTest, WaitingForAStreamThatNeverComesEnds)
{
    // The downloader retries a missing picture for ever; the wait has a limit.
    ComPtr<IWebService> pService = CreateSimWebService();
    TempDir dir;
    ComPtr<IFileDownloader> pDownloader;
    ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pDownloader));
    pDownloader->StartDownload("/rest/clients/stream/unknown", false, dir.Path("t.jpg").c_str(), true, 0, 10000);
    const auto start = std::chrono::steady_clock::now();
    // The status is still Downloading after the 1500 ms wait, so giving up on waiting does not end
    // the transfer.
    EXPECT_EQ(FileDownloadStatus::Downloading,
              WaitForTransfer(pDownloader, std::chrono::milliseconds(1500), std::chrono::milliseconds(100)));
    // A generous bound: it is there to catch a wait that hangs, not to measure the limit precisely
    // on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The transfer is still active at this point and has to be stopped before the downloader and
    // the temporary directory go away.
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
}
