#pragma once

#include "frm_input.h"
#include "frm_select_fg.h"
#include "frm_tedit.h"
#include "modal_script.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <memory>

// One script for the authoring windows: each window that opens modally is handed to its
// handler (an unhandled one is closed as it is), every message is recorded as
// "text|icon" and answered with OK.
struct AuthoringScript {
    std::function<void(TFrmInPut&)> entry;
    std::function<void(TFrmSelectFG&)> picker;
    std::function<void(TfrmTedit&)> edit;
    std::function<void(FormWindow&)> other;
    QStringList messages;
    QStringList windows;  // objectNames of the windows shown, in order

    std::unique_ptr<ScopedModalScript> install() {
        return std::make_unique<ScopedModalScript>([this](ModalMoment& m) {
            if (m.kind != ModalMoment::Kind::Window) {
                messages << m.text + QLatin1Char('|') + QString::number(m.icon);
                return 1024;  // QMessageBox::Ok
            }
            windows << m.window->objectName();
            if (auto* w = qobject_cast<TFrmInPut*>(m.window); w && entry)
                entry(*w);
            else if (auto* p = qobject_cast<TFrmSelectFG*>(m.window); p && picker)
                picker(*p);
            else if (auto* e = qobject_cast<TfrmTedit*>(m.window); e && edit)
                edit(*e);
            else if (auto* f = qobject_cast<FormWindow*>(m.window); f && other)
                other(*f);
            return 0;
        });
    }
};

// Picks exam points `rows` of catalogue entry `entry` in the open picker and confirms.
inline std::function<void(TFrmSelectFG&)> pickAndConfirm(const QString& entry,
                                                         const QList<int>& rows) {
    return [entry, rows](TFrmSelectFG& w) {
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(entry));
        for (int row : rows) {
            // A pre-marked exam point is cleared and marked again to select it.
            w.CheckListBox1->item(row)->setCheckState(Qt::Unchecked);
            w.CheckListBox1->item(row)->setCheckState(Qt::Checked);
        }
        w.epEfButton1->click();
    };
}

inline QStringList listTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
