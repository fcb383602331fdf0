#include "mainwindow/WorkPaperEditors.h"

#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/StyledTextDocument.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/WorkPaperEditor.h"

void WorkPaperEditors::Load(const Ardvel& av) {
    for (int i = 0; i < Count(); ++i) {
        WorkPaperEditor* e = At(i);
        const QString& text = av.*kArdvelTexts[size_t(i)].text;
        if (text.isEmpty()) {
            e->Clear();
            e->SetLoadedFrom(text);
            continue;
        }
        const std::optional<StyledText> styled =
            TaskNumbering::IsStyledTextXML(text) ? AVMethods::LoadStyledText(text) : std::nullopt;
        if (styled)
            e->LoadDocument([&styled](QTextDocument& d) { StyledTextDocument::ToDocument(*styled, d); });
        else
            e->LoadPlainText(text);
        e->SetLoadedFrom(text);
    }
}

void WorkPaperEditors::StoreInto(Ardvel& av) const {
    for (int i = 0; i < Count(); ++i) {
        const WorkPaperEditor* e = At(i);
        QString& field = av.*kArdvelTexts[size_t(i)].text;
        // An editor the user did not touch still shows its field as it is stored. Writing it back
        // would gain nothing, and would drop the styles of a legacy text that this editor
        // could only show plain. A field replaced meanwhile (leaving the first editor puts its
        // plain text there) gets the editor's styled text back.
        const std::optional<QString>& loaded = e->LoadedFrom();
        if (!e->ChangedSinceLoad() && (!loaded || *loaded == field))
            continue;
        if (e->document()->isEmpty())
            field.clear();
        else
            field = AVMethods::SaveStyledText(StyledTextDocument::FromDocument(*e->document()));
    }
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
        e->setReadOnly(readOnly);
}
