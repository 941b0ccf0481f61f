#pragma once

#include <atomic>
#include <mutex>

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// The content of a feed entry: the clip-metadata document as received and,
// once it is asked for, its clip element tree. Readers on several threads may
// ask for the tree at once: the first one makes it while the others wait.
// Setting the text is a writer's change, as for every element.
class ClipContentElement : public DataElementImpl<IClipContentElement, IID_IClipContentElement>
{
public:
    explicit ClipContentElement(IDataElement* pParent);

    const char* GetContentXml() override;
    HRESULT SetContentXml(const char* xml) override;
    IClipElement* GetClip() override;

private:
    TextValue m_contentXml;
    // Guards making the tree: m_clip is set under it before m_clipPending is cleared.
    std::mutex m_clipMutex;
    ComPtr<IClipElement> m_clip;
    // The text is a clip-metadata document whose tree is not made yet.
    std::atomic<bool> m_clipPending{false};
};

} // namespace Trellick::SDK
