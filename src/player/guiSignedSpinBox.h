// A spin box that shows positive values with their sign ("+3", "0", "-5"),
// as a key change is read.
#pragma once

#include <QSpinBox>

class SignedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};
