#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// A QVariant in a QHash member of the probe's, holding a QString: the writer
// changes the string in place through the variant, the reader copies it out
// through the variant, both inside Qt.
struct HashedVariantRace
{
    QHash<QString, QVariant> values;
    const QString key = QStringLiteral("round");
    const QString tail = QStringLiteral("xyz");

    [[gnu::always_inline]] HashedVariantRace()
    {
        QString text(QStringLiteral("start"));
        text.reserve(64);
        values.insert(key, text);
    }

    [[gnu::always_inline]] void Write(int)
    {
        QString* text = static_cast<QString*>(values.find(key)->data());
        text->resize(1);
        text->append(tail);
    }

    [[gnu::always_inline]] int Read() const
    {
        const QString* text = static_cast<const QString*>(values.constFind(key)->constData());
        return QString(text->constData(), 4).size();
    }
};
