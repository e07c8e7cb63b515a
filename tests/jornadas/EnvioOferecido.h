#pragma once
// The start after a programming send that did not end: it says how many
// changes the PBX confirmed, the person answers "Sim", and the list it opens
// with what the PBX did not take is sent whole.
#include "Jornada.h"

#include "programming/ListaProgs.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

class JornadaEnvioOferecido : public Jornada {
protected:
    // Starts the program and sends the Faltam changes it offers; the start's
    // box must name Confirmadas of Total.
    void EnviaOferecidasNoInicio(int Confirmadas, int Total, int Faltam)
    {
        Caixas.Espera(QStringLiteral("não terminou"), MsgButton::Yes);
        NaJanela<TfrmListaProgs>(
            [&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
            [&](TfrmListaProgs& l) {
                EXPECT_EQ(ListaProgramacoes.Count(), Faltam);
                EXPECT_EQ(l.stgListaProgs->rowCount(), Faltam);
                ASSERT_TRUE(l.btnEnviar->isEnabled());
                NaJanela<TfrmEnviaProgs>([&] { l.btnEnviar->click(); },
                                         [&](TfrmEnviaProgs& e) {
                                             ESPERA_IGUAL(e.lbEnvio->text(),
                                                          QStringLiteral("Programações Enviadas !"), 60000);
                                             EXPECT_EQ(e.lbTotalEnviado->text(),
                                                       QStringLiteral("Total Enviado: %1 de %1")
                                                           .arg(Faltam, 3, 10, QLatin1Char('0')));
                                             ESPERA_QUE(e.btnOk->isEnabled(), 60000);
                                             e.btnOk->click();
                                         },
                                         120000);
                l.btnOk->click();
            },
            60000);
        ASSERT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
        for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
            if (c.texto.contains(QStringLiteral("não terminou"))) {
                EXPECT_TRUE(c.texto.contains(
                    QStringLiteral("a central confirmou %1 de %2 programações").arg(Confirmadas).arg(Total)))
                    << c.texto.toStdString();
                EXPECT_TRUE(c.texto.contains(QStringLiteral("Deseja enviar novamente as %1 programações").arg(Faltam)))
                    << c.texto.toStdString();
                EXPECT_EQ(c.padrao, MsgButton::Yes);
            }
    }
};
