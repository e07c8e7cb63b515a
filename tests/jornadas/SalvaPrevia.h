#pragma once
// The report preview's "Salvar" as a person uses it: the save dialog
// answered with the file's name.
#include "reports/ui/FrmPreviewRelatorio.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

inline void SalvaPrevia(TfrmPreviewRelatorio& Previa, const QString& Arquivo)
{
    bool respondido = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        dialogo->selectFile(Arquivo);
        static_cast<QDialog*>(dialogo)->done(QDialog::Accepted);
        respondido = true;
    });
    Previa.btnSalvar->click();
    EXPECT_TRUE(respondido) << Arquivo.toStdString();
}
