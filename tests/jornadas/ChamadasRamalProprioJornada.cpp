// A user who may see only his own extension's calls and has no extension of
// his own: Caio, of the Consulta category, logs on and opens Ferramentas ›
// Chamadas over a log of every extension's calls; he sees none of them.
#include "Jornada.h"

#include "core/db/XQuery.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "calls/Chamadas.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/ui/FrmChamadasDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {

using RamalProprio = Jornada;

TEST_F(RamalProprio, SemRamalNaoVeAsChamadasDosOutros)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        TXQuery u(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                 "VALUES (:c, :n, :cat, 3, :l, :s, 65535, 0)"));
        u.bind("c", 0).bind("n", QStringLiteral("Admin")).bind("cat", 1).bind("l", QStringLiteral("admin"));
        u.bind("s", CriptografaSenha(QStringLiteral("admin1"))).exec();
        u.bind("c", 1).bind("n", QStringLiteral("Caio")).bind("cat", 4).bind("l", QStringLiteral("caio"));
        u.bind("s", CriptografaSenha(QStringLiteral("caio12"))).exec();
        AtualizaTabelaChamadas();
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA) VALUES (:c,:t,0,'x',0,:r,65535,65535,0,"
            "11,:n,'',255,:d,:h,60,-1,0,FALSE,2)"));
        for (int i = 0; i < 27; ++i)
            q.bind("c", i + 1).bind("t", i % 3).bind("r", i % 9).bind("n", QStringLiteral("3333%1").arg(1000 + i))
                .bind("d", QDate::currentDate()).bind("h", QTime(8, i)).exec();
    }));
    NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                        [&](TfrmLogon& l) {
                            l.cmbNome->setCurrentText(QStringLiteral("caio"));
                            QTest::keyClicks(l.eSenha, QStringLiteral("caio12"));
                            QTest::mouseClick(l.bbtnOK, Qt::LeftButton);
                        });
    NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                             [&](TfrmChamadasDB& j) {
                                 // "Do Ramal:" held on, the extension empty and closed to him.
                                 EXPECT_TRUE(j.ckbRamal->isChecked());
                                 EXPECT_FALSE(j.eRamal->isEnabled());
                                 EXPECT_TRUE(j.eRamal->text().isEmpty());
                                 // The week's calls of every extension are there; none for him.
                                 j.rbtnSemana->click();
                                 EXPECT_EQ(j.qListaChamadas->rowCount(), 0);
                                 EXPECT_EQ(j.stbTotal->currentMessage(), QStringLiteral("Nenhuma chamada"));
                                 j.close();
                             });
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), 27);
}

} // namespace
