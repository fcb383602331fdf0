#pragma once

class QDialog;

namespace fw {

// A dialog's file name field has a completion list, a window of its own. Shown late, while the
// dialog is accepted, it outlives the dialog and holds the pointer, and the dialog's wait does not
// end until something closes it: the person's next click, wherever it lands, only closes the list.
// The list goes as the dialog finishes.
void CloseStrayPopupsWhenDone(QDialog& dialog);

} // namespace fw
