#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include "Application.h"

namespace {

TEST(ApplicationResourceTest, LanguageCodesOfLocaleIdentifiers)
{
    const struct
    {
        int localeId;
        const char* code;
    } cases[] = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"},
                 {1040, "it"}, {1041, "ja"}, {1049, "ru"}, {2052, "zh"}};
    for (const auto& c : cases)
        EXPECT_EQ(Application::GetLanguageID(c.localeId), c.code) << c.localeId;
    EXPECT_EQ(Application::GetLanguageID(9999), QLocale::system().name().left(2).toStdString());
}

// The English texts are built from their .ts file into the resources; a locale
// without a file of its own falls back to them.
TEST(ApplicationResourceTest, EnglishTranslationIsBuiltIn)
{
    EXPECT_FALSE(QFile::exists(":/Resource/String/translation_de.qm"));
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/Resource/String/translation_en.qm"));
    EXPECT_EQ(translator.translate("Common", "Don't show again"), QString("Don't show again"));
    EXPECT_TRUE(QFile::exists(":/Resource/Image/TrellickSplash.png"));
    EXPECT_TRUE(QFile::exists(":/Resource/Image/Trellick.ico"));
}

} // namespace
