/*
 * Fills a font combo box either with eight fixed names or with every installed family, choosing a
 * standard fixed font along the way, and sorts a box's texts in place. The installed families come
 * from QFontDatabase unless setSystemFontList has stored a function, which systemFonts then calls
 * instead.
 */
#include "viewer/guiFontLists.h"

#include <QComboBox>
#include <QFontDatabase>

namespace fontlists {

namespace {

SystemFontList& fontListOverride()
{
    static SystemFontList list;
    return list;
}

QStringList systemFonts()
{
    // An empty std::function tests false, so the override is used only after one has been set.
    if (fontListOverride())
        return fontListOverride()();
    return QFontDatabase::families();
}

// The names offered when not every installed font is loaded.
const char* const kFixedNames[] = {"Arial", "Courier", "FixedSys", "MS Sans Serif", "Small Fonts", "Terminal",
                                   "Times New Roman", "System"};

} // namespace

QString fill(QComboBox* box, bool loadAll, const std::function<void(const QString&)>& note)
{
    box->clear();
    // Kept when no installed name qualifies, and always returned with the fixed list.
    QString standard = QLatin1String(kStandardFont);
    if (!loadAll) {
        for (const char* name : kFixedNames)
            box->addItem(QLatin1String(name));
        return standard;
    }
    for (const QString& name : systemFonts()) {
        const QString upper = name.toUpper();
        if (upper.contains(QLatin1String("COURIER")) && upper != QLatin1String("COURIER"))
            standard = name;
        if (note)
            note(QStringLiteral("Loading font names...\n") + name);
        box->addItem(name);
    }
    return standard;
}

void fontSort(QComboBox* box)
{
    const int n = box->count();
    // Swaps item texts only, in case-sensitive code order, so "arial" sorts after "Times New
    // Roman".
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
