#pragma once
// The key of a caption's mnemonic, as the tests read captions: the letter after a lone "&".

#include <QChar>
#include <QString>

namespace quelmaro::test {

// Lower case; a null character for a caption without one ("&&" is a plain "&").
inline QChar mnemonicOf(const QString& caption)
{
    for (qsizetype k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != u'&')
            continue;
        if (caption[k + 1] != u'&')
            return caption[k + 1].toLower();
        ++k;
    }
    return {};
}

} // namespace quelmaro::test
