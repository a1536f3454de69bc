/*
 * Keeps the user's text decoding choice and the code page sub-menu in step. TextDecodingChoice
 * starts from the stored choice; choose() takes a new one, stores it and emits changed().
 * CodePageMenu fills the menu, reads its check marks into a choice each time an item is triggered,
 * and re-checks its items from the choice whenever changed() fires. A failed store comes back as a
 * message, which the menu shows in the status line.
 */
#include "smf/guiTextDecoding.h"

#include "settings/optionsFile.h"
#include "widgets/guiMainParts.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

TextDecodingChoice::TextDecodingChoice(QObject* parent)
    : QObject(parent), m_value(loadTextDecoding())
{
}

QString TextDecodingChoice::choose(const textcodec::TextDecoding& choice)
{
    // An unchanged choice returns early: nothing is stored and changed() is not emitted, so the
    // listeners do not decode their texts again.
    if (choice == m_value)
        return {};
    // The value is set before it is saved, so the choice is in force even when saveTextDecoding
    // returns a failure message.
    m_value = choice;
    const QString message = saveTextDecoding(choice);
    emit changed();
    return message;
}

CodePageMenu::CodePageMenu(QMenu* menu, TextDecodingChoice& choice, StatusLine& status, QObject* parent)
    : QObject(parent), m_choice(choice), m_status(status)
{
    m_automatic = menu->addAction(tr("&Automatic (recognise UTF-8)"));
    m_automatic->setObjectName(QStringLiteral("menCodePageAuto"));
    m_automatic->setCheckable(true);
    m_automatic->setToolTip(tr("Texts that are valid UTF-8 are shown as UTF-8, all others in the page below"));
    menu->addSeparator()->setObjectName(QStringLiteral("menCodePageSep"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const std::vector<textcodec::CodePage>& pages = textcodec::allCodePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        QAction* a = menu->addAction(textcodec::codePageLabel(pages[i]));
        a->setObjectName(QStringLiteral("menCodePage_%1").arg(i));
        a->setCheckable(true);
        a->setData(int(pages[i]));
        group->addAction(a);
        m_pages.push_back(a);
    }
    // Called before the connections are made, so the check marks match the loaded choice from the
    // start.
    show();
    connect(m_automatic, &QAction::triggered, this, &CodePageMenu::chosen);
    connect(group, &QActionGroup::triggered, this, &CodePageMenu::chosen);
    connect(&m_choice, &TextDecodingChoice::changed, this, &CodePageMenu::show);
}

void CodePageMenu::show()
{
    const textcodec::TextDecoding v = m_choice.value();
    m_automatic->setChecked(v.automatic);
    for (QAction* a : m_pages)
        a->setChecked(a->data().toInt() == int(v.page));
}

void CodePageMenu::chosen()
{
    // Starts from the current value, so any field the menu does not set is kept; automatic follows
    // its own check item and the page follows the checked item of the exclusive group.
    textcodec::TextDecoding v = m_choice.value();
    v.automatic = m_automatic->isChecked();
    for (QAction* a : m_pages)
        if (a->isChecked())
            v.page = textcodec::CodePage(a->data().toInt());
    const QString message = m_choice.choose(v);
    if (!message.isEmpty())
        m_status.statusShow(tr("The text code page could not be stored: %1").arg(message));
}
