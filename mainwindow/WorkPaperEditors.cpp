#include "mainwindow/WorkPaperEditors.h"

#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/StyledTextDocument.h"
#include "app/store/TextContent.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/WorkPaperEditor.h"

QString WorkPaperEditors::Load(const Ardvel& av) {
    QStringList withheld;
    for (int i = 0; i < Count(); ++i) {
        WorkPaperEditor* e = At(i);
        const QString& text = av.*kArdvelTexts[size_t(i)].text;
        if (text.isEmpty()) {
            e->Clear();
        } else if (AVMethods::OverTextLimit(text)) {
            // Laid out whole, such a text held the program for minutes; cut short, a save would
            // put the cut text over the stored one. The editors never store one (they stop at the
            // limit), so only a text from elsewhere ends here.
            const QString size = AVMethods::CharacterCount(AVMethods::VisibleLength(text));
            e->Withhold(QStringLiteral("Not shown: this text holds %1 characters, more than the %2 the editors "
                                       "show. It is kept as stored.")
                            .arg(size, AVMethods::CharacterCount(AVMethods::kTextLimit)));
            withheld << QStringLiteral("%1 (%2 characters)").arg(m_captions[size_t(i)], size);
        } else if (const std::optional<StyledText> styled =
                       TaskNumbering::IsStyledTextXML(text) ? AVMethods::LoadStyledText(text) : std::nullopt) {
            e->LoadStyledText(*styled);
        } else {
            e->LoadPlainText(text);
        }
        e->SetLoadedFrom(text);
    }
    if (withheld.isEmpty())
        return QString();
    return QStringLiteral("The task \"%1\" holds more than the %2 characters the editors show in: %3. Each such text "
                          "is kept as stored; it is not shown and cannot be edited here.")
        .arg(TaskNumbering::Caption(av.avReference, av.avName), AVMethods::CharacterCount(AVMethods::kTextLimit),
             withheld.join(QStringLiteral(", ")));
}

bool WorkPaperEditors::Withheld(int i) const {
    return At(i) && At(i)->Withheld();
}

bool WorkPaperEditors::StoreInto(Ardvel& av) const {
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        const WorkPaperEditor* e = At(i);
        QString& field = av.*kArdvelTexts[size_t(i)].text;
        const std::optional<QString>& loaded = e->LoadedFrom();
        if (e->Withheld() || (!e->ChangedSinceLoad() && (!loaded || *loaded == field)))
            continue;
        const StyledText shown =
            e->document()->isEmpty() ? StyledText() : StyledTextDocument::FromDocument(*e->document());
        // Shown as it was loaded (a click, a change undone, the plain text leaving the first editor
        // puts there): the stored form stays. Written again in this program's form, a text another
        // program stored would change its row, its date and its fingerprint for nothing.
        if (loaded && TextContent::Shown(shown) == TextContent::Of(*loaded)) {
            field = *loaded;
            continue;
        }
        field = shown.StyleRunCount() == 0 ? QString() : AVMethods::SaveStyledText(shown);
        changed = true;
    }
    return changed;
}

void WorkPaperEditors::MarkStored(const Ardvel& av) const {
    for (int i = 0; i < Count(); ++i)
        if (!At(i)->Withheld())
            At(i)->MarkStored(av.*kArdvelTexts[size_t(i)].text);
}

void WorkPaperEditors::CollapseSelectionsBut(int editor) const {
    for (int i = 0; i < Count(); ++i)
        if (i != editor)
            At(i)->CollapseSelection();
}

void WorkPaperEditors::SetEnabled(bool enabled) const {
    for (WorkPaperEditor* e : m_editors)
        e->setEnabled(enabled);
}

void WorkPaperEditors::SetReadOnly(bool readOnly) const {
    for (WorkPaperEditor* e : m_editors)
        e->setReadOnly(readOnly || e->Withheld());
}

void WorkPaperEditors::Clear() const {
    for (WorkPaperEditor* e : m_editors)
        e->Clear();
}

QString WorkPaperEditors::PlainTexts() const {
    QStringList texts;
    for (int i = 0; i < Count(); ++i) {
        const WorkPaperEditor* e = At(i);
        if (!e->Withheld() && !e->document()->isEmpty())
            texts << m_captions[size_t(i)] + QStringLiteral(":\n") + e->toPlainText();
    }
    return texts.join(QStringLiteral("\n\n"));
}
