/*
 * Finds the mark of a caption's access key and, when that key is already used in a menu, moves the
 * mark to a free letter.
 */
#include "widgets/guiMnemonics.h"

namespace {

// The position of the "&" that marks the letter, or -1.
qsizetype markAt(const QString& caption)
{
    // Stops one short of the end, since a trailing "&" marks nothing; a "&&" pair is stepped over
    // whole, so its second "&" is never taken as a mark.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

QChar mnemonicOf(const QString& caption)
{
    const qsizetype at = markAt(caption);
    // Upper case, so "&copy" and "&Copy" count as the same key.
    return at < 0 ? QChar() : caption[at + 1].toUpper();
}

QString withFreeMnemonic(const QString& caption, QSet<QChar>& taken)
{
    const QChar own = mnemonicOf(caption);
    if (!own.isNull() && !taken.contains(own)) {
        taken.insert(own);
        return caption;
    }
    // The text without its mark; "&&" stays as it is.
    QString plain = caption;
    // Only the single mark goes; every "&&" stays in the text.
    if (const qsizetype at = markAt(caption); at >= 0)
        plain.remove(at, 1);
    const auto usable = [&](qsizetype i) {
        const QChar c = plain[i];
        // A character that is or follows a literal "&" is passed over, so the inserted mark never
        // lands beside one.
        const bool escaped = c == QLatin1Char('&') || (i > 0 && plain[i - 1] == QLatin1Char('&'));
        return c.isLetterOrNumber() && !escaped && !taken.contains(c.toUpper());
    };
    // Word starts in the first pass, any position in the second: "&Copy" with C taken becomes
    // "C&opy".
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
            if ((wordStartsOnly && !wordStart) || !usable(i))
                continue;
            taken.insert(plain[i].toUpper());
            return plain.left(i) + QLatin1Char('&') + plain.mid(i);
        }
    }
    // Nothing free: the caption is shown without any mark.
    return plain;
}
