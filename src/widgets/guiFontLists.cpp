#include "widgets/guiFontLists.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QFontDatabase>
#include <QSet>
#include <QStyle>

#include <algorithm>

namespace fontlists {

namespace {
QComboBox* editableBox(QWidget* parent, const char* name, int minimumLength)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(minimumLength);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}
} // namespace

QComboBox* fontNameBox(QWidget* parent, int minimumLength)
{
    return editableBox(parent, "cmbFonts", minimumLength);
}

QComboBox* fontSizeBox(QWidget* parent)
{
    QComboBox* box = editableBox(parent, "cmbFontSize", 3);
    box->setCompleter(nullptr);
    return box;
}

namespace {

SystemFontList& fontListOverride()
{
    static SystemFontList list;
    return list;
}

QStringList systemFonts()
{
    if (fontListOverride())
        return fontListOverride()();
    return QFontDatabase::families();
}

// The names offered when not every installed font is loaded.
const char* const kFixedNames[] = {"Arial", "Courier", "FixedSys", "MS Sans Serif", "Small Fonts", "Terminal",
                                   "Times New Roman", "System"};

// A family as the user knows it: the font database tells families that
// several foundries make apart as "C059 [urw]"; the viewer offers the
// family once, under its own name.
QString plainFamily(const QString& name)
{
    const qsizetype bracket = name.lastIndexOf(QLatin1String(" ["));
    return bracket > 0 && name.endsWith(QLatin1Char(']')) ? name.left(bracket) : name;
}

// The drop-down list is as wide as its longest name (and never narrower
// than the box).
void popupWidthFit(QComboBox* box)
{
    int widest = 0;
    const QFontMetrics metrics = box->view()->fontMetrics();
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    const int margins = 2 * box->view()->frameWidth() + box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    box->view()->setMinimumWidth(std::max(box->width(), widest + margins));
}

} // namespace

QString fill(QComboBox* box, bool loadAll, const std::function<void(const QString&)>& note)
{
    box->clear();
    QString standard = QLatin1String(kStandardFont);
    if (!loadAll) {
        for (const char* name : kFixedNames)
            box->addItem(QLatin1String(name));
        return standard;
    }
    QSet<QString> listed;
    for (const QString& systemName : systemFonts()) {
        const QString name = plainFamily(systemName);
        if (listed.contains(name))
            continue;
        listed.insert(name);
        const QString upper = name.toUpper();
        if (upper.contains(QLatin1String("COURIER")) && upper != QLatin1String("COURIER"))
            standard = name;
        if (note)
            note(QStringLiteral("Loading font names...\n") + name);
        box->addItem(name);
    }
    popupWidthFit(box);
    return standard;
}

void fontSort(QComboBox* box)
{
    const int n = box->count();
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const QString a = box->itemText(i);
            const QString b = box->itemText(j);
            // QString compares UTF-16 code units: by character code, case-sensitive.
            if (b < a) {
                box->setItemText(i, b);
                box->setItemText(j, a);
            }
        }
    }
}

void setSystemFontList(const SystemFontList& list)
{
    fontListOverride() = list;
}

} // namespace fontlists
