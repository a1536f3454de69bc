/*
 * Shows positive values with a leading "+" and strips it again before parsing or validating, so a
 * typed "+3" and "3" mean the same value.
 */
#include "player/guiSignedSpinBox.h"

namespace {

// The number in a text that may start with "+".
QString withoutPlus(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    return text;
}

} // namespace

QString SignedSpinBox::textFromValue(int value) const
{
    return value > 0 ? QLatin1Char('+') + QString::number(value) : QString::number(value);
}

int SignedSpinBox::valueFromText(const QString& text) const
{
    return withoutPlus(text).toInt();
}

QValidator::State SignedSpinBox::validate(QString& text, int& pos) const
{
    QString bare = withoutPlus(text);
    // An empty text or a lone "-" is left to be finished rather than refused.
    if (bare.isEmpty() || bare == QLatin1String("-"))
        return QValidator::Intermediate;
    int barePos = pos;
    return QSpinBox::validate(bare, barePos);
}
