/*
 * Keeps one process-wide pointer to the most recently constructed ModalSkript. When none is set,
 * zeige_modal runs exec(); otherwise it hands the dialog to the next scripted handler and returns
 * the result that handler left.
 */
#include "core/ui/modal.h"

namespace {
ModalSkript*& aktives_skript()
{
    static ModalSkript* skript = nullptr;
    return skript;
}
} // namespace

ModalSkript::ModalSkript()
{
    aktives_skript() = this;
}

ModalSkript::~ModalSkript()
{
    if (aktives_skript() == this)
        aktives_skript() = nullptr;
}

int zeige_modal(QDialog& dialog)
{
    ModalSkript* skript = aktives_skript();
    if (!skript)
        return dialog.exec();
    skript->gezeigt.append(dialog.objectName());
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (skript->m_handler.isEmpty()) {
        ++skript->unerwartet;
        dialog.reject();
    } else {
        const ModalHandler handler = skript->m_handler.takeFirst();
        handler(dialog);
    }
    dialog.hide();
    return dialog.result();
}
