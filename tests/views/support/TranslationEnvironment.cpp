/*
 * Installs the English translation before the first test and removes it after the last. The
 * environment registers itself during static initialization, so no test has to ask for it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The views' texts come from the English translation, as in the program.
class TranslationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(":/Resource/String/translation_en.qm"));
        QCoreApplication::installTranslator(m_translator.get());
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }

private:
    std::unique_ptr<QTranslator> m_translator;
};

// GoogleTest takes ownership of the environment, so it must not be deleted here.
const ::testing::Environment* const g_translation = ::testing::AddGlobalTestEnvironment(new TranslationEnvironment());

} // namespace
