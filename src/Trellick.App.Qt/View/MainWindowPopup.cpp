// The main window's messages for the error codes that the services report.
#include "View/MainWindow.h"

#include <QCoreApplication>

#include "Controller/IAppController.h"
#include "Settings/Config.h"
#include "Trellick/Model/ModelResult.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "appfw/net/NetworkErrors.h"

namespace {

// Upper halves of the framework's network and database failure codes.
constexpr uint32_t kNetworkFacility = 0xA005;
constexpr uint32_t kDatabaseFacility = 0xA004;

// The messages of ffmpeg's failures, from MODEL_E_FFMPEG_INVALID_DATA on.
const char* const kFfmpegKeys[] = {
    "TrellickFFmpegInvalidDataErrorMsg",        "TrellickFFmpegInvalidArgumentErrorMsg",
    "TrellickFFmpegDeviceNotConfigureErrorMsg", "TrellickFFmpegImpossibleToOpenErrorMsg",
    "TrellickFFmpegPermissionDeniedErrorMsg",   "TrellickFFmpegUnexpectedErrorMsg",
};

// The boxes of a held shot, by what its clip's bytes showed.
const struct
{
    HRESULT code;
    const char* key;
} kHeldShotKeys[] = {
    {MODEL_E_SHOT_HELD_NOT_WHOLE, "TrellickShotHeldNotWholeErrorMsg"},
    {MODEL_E_SHOT_HELD_PAGE, "TrellickShotHeldPageErrorMsg"},
    {MODEL_E_SHOT_HELD_CUT_SHORT, "TrellickShotHeldCutShortErrorMsg"},
    {MODEL_E_SHOT_HELD_NOT_VIDEO, "TrellickShotHeldNotVideoErrorMsg"},
};

const char* HeldShotKey(HRESULT hr)
{
    for (const auto& held : kHeldShotKeys)
        if (held.code == hr)
            return held.key;
    return nullptr;
}

QString CommonText(const char* key)
{
    return QCoreApplication::translate("Common", key);
}

std::string DownloadFolder()
{
    return appfw::config::ConfigurationHelper::GetValue<std::string>(Trellick::Configuration::Config::Target.Get(),
                                                                    "Local.Download.DirectoryPath");
}

std::string ServiceUrl()
{
    return appfw::config::ConfigurationHelper::GetValue<std::string>(Trellick::Configuration::Config::Target.Get(),
                                                                    "Network.Zephrant.URL");
}

} // namespace

void MainWindow::SetPopupMessage(HRESULT hr, const QString& toolMessage)
{
    // The window has closed: the program is ending and nobody reads a message.
    if (m_isClosed)
        return;
    const uint32_t code = static_cast<uint32_t>(hr);
    const uint32_t ffmpegFirst = static_cast<uint32_t>(MODEL_E_FFMPEG_INVALID_DATA);
    if (hr == appfw::net::AFW_NETWORK_E_SSL_HANDSHAKE_FAILED)
    {
        // A connection refused for the service's certificate is no failure of
        // the network: the box names the host, as the network settings' Apply does.
        ShowBlockingMessage(ViewUtil::UntrustedCertificateText(ServiceUrl()), CommonText("Error"),
                            QMessageBox::Critical);
    }
    else if (hr == appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED)
    {
        // The service refused the account (a refusal that held when asked
        // again): the user's account is at fault, not the network.
        ShowBlockingMessage(QCoreApplication::translate("NetworkSettingPanel", "LoginErrorMsg"), CommonText("Error"),
                            QMessageBox::Critical);
    }
    else if (code >> 16 == kNetworkFacility)
    {
        ShowBlockingMessage(tr("TrellickNetworkErrorMsg"), CommonText("Error"), QMessageBox::Critical);
    }
    else if (code >> 16 == kDatabaseFacility)
    {
        ShowBlockingMessage(tr("TrellickDatabaseErrorMsg"), CommonText("Error"), QMessageBox::Critical);
    }
    else if (hr == MODEL_E_NO_SAVE_DIRECTORY)
    {
        ShowBlockingMessage(tr("TrellickSaveDirErrorMsg"), CommonText("Error"), QMessageBox::Critical);
    }
    else if (hr == MODEL_E_INVALID_DIRECTORY)
    {
        // The download folder is there but takes no files (read-only).
        ShowBlockingMessage(tr("AutoDownloadInvalidDirErrorMsg"), CommonText("Error"), QMessageBox::Critical);
    }
    else if (hr == MODEL_E_STORAGE_LESS)
    {
        ShowStorageMessage(m_isStorageLessDownloadSuppressed, tr("TrellickStorageLessErrorMsg"));
    }
    else if (hr == MODEL_E_STORAGE_LESS_TRANSCODE)
    {
        ShowStorageMessage(m_isStorageLessTranscodeSuppressed, tr("TrellickStorageLessTransCodeErrorMsg"));
    }
    else if (hr == MODEL_E_STORAGE_LESS_COMBINE)
    {
        ShowStorageMessage(m_isStorageLessCombineSuppressed, tr("TrellickStorageLessCombineErrorMsg"));
    }
    else if (HeldShotKey(hr) != nullptr)
    {
        OpenPopup(tr(HeldShotKey(hr)), CommonText("Error"), QMessageBox::Critical);
    }
    else if (hr == MODEL_E_FFMPEG_FAILED)
    {
        // The clips are whole: ffmpeg's own words say what it could not do.
        OpenPopup(QString("%1\n%2").arg(tr("TrellickFFmpegFailedErrorMsg"), toolMessage), CommonText("Error"),
                  QMessageBox::Critical);
    }
    else if (code >= ffmpegFirst && code <= static_cast<uint32_t>(MODEL_E_FFMPEG_UNEXPECTED))
    {
        QString text = tr(kFfmpegKeys[code - ffmpegFirst]);
        // The output of a combine or transcode lies in the download folder's
        // tree: the box says which folder failed it.
        if (hr == MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE)
            text += QString("\n%1 : %2").arg(tr("DownloadFolder"), QString::fromStdString(DownloadFolder()));
        OpenPopup(text, CommonText("Error"), QMessageBox::Critical);
    }
    else if (hr == MODEL_E_OUT_OF_MEMORY)
    {
        const int limit = appfw::config::ConfigurationHelper::GetValue<int>(
            Trellick::Configuration::Config::Target.Get(), "Local.Download.Threshold.MemoryLowerLimit");
        ShowBlockingMessage(QString("%1%2 MB").arg(tr("AutoDownloadOutOfMemoryWarningMsg")).arg(limit),
                            CommonText("Warning"), QMessageBox::Warning);
    }
}

void MainWindow::ShowBlockingMessage(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    const bool downloading = pController != nullptr && pController->IsDownloadRunning();
    if (m_isPopUped)
    {
        // The first message stopped the downloads; while they still run, later ones stay silent.
        if (!downloading)
            OpenPopup(text, title, icon);
        return;
    }
    m_isPopUped = true;
    OpenPopup(text, title, icon);
    // The downloads stop now, as the message says, not when the user comes
    // back to answer it.
    if (downloading)
        QMetaObject::invokeMethod(this, [this]() { RunStopStep(); }, Qt::QueuedConnection);
}

void MainWindow::ShowStorageMessage(bool& suppressed, const QString& text)
{
    if (suppressed || ViewUtil::FindOpenMessageBox(*this, text) != nullptr)
        return;
    ViewUtil::OpenMessageBox(this, text, CommonText("Error"), QMessageBox::Ok, QMessageBox::Critical, true,
                             [&suppressed](const QMessageBox& box) { suppressed = box.checkBox()->isChecked(); });
}

void MainWindow::OpenPopup(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    ViewUtil::OpenNotice(this, text, title, icon);
}
