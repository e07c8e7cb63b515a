// The users window on the program as it starts, with the programming in the
// build: the extension field follows the live record, whatever changed it.
#include "JanelaInicioFalsa.h"

#include "core/app/RegistroProgramacao.h"
#include "core/app/Servicos.h"
#include "core/db/XQuery.h"
#include "core/link/RespostaConexao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/ui/FrmUsuarios.h"
#include "platform/Registry.h"
#include "pbx/ModeloPabx.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RamalDoUsuario : public FixtureInicio {
protected:
    void SetUp() override
    {
        FixtureInicio::SetUp();
        RegistraServicosProgramacao();
        // An installation of this version: a first start would take the old
        // phone book that another test leaves beside the program.
        Registry r(ini);
        r.writeString(QStringLiteral("\\SOFTWARE\\Norlit\\Vek"), QStringLiteral("Versao"), TVek().Versao);
        r.sync();
        janelaInicio = std::make_unique<JanelaInicioFalsa>(ini);
        ASSERT_EQ(inicio_.executa(*janelaInicio), TInicializacao::Resultado::Concluida);
        // One user of the time clock and the PBX: nobody logs on yet, so the
        // window may change it.
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, LOGIN, CATEGORIA, TIPO, SENHACRY, RAMAL, CONTATO,"
                                 " TURNO) VALUES (0, 'Ana', '', 0, 2, '', 65535, FALSE, 0)"));
        q.exec();
        CarregaUsuarios();
        msgs.clear();
    }
    void TearDown() override
    {
        janelaInicio.reset();
        FixtureInicio::TearDown();
    }

    static int ramalGravado()
    {
        TXQuery q(QStringLiteral("SELECT RAMAL FROM USUARIOS WHERE CODIGO = 0"));
        q.open();
        return q.field(0).asInteger();
    }

    // Shows the window on the user, types the extension and leaves the field;
    // answers what the field holds afterwards.
    static QString digitaRamal(const QString& texto, int* limite = nullptr)
    {
        TfrmUsuarios janela;
        janela.show();
        if (limite)
            *limite = janela.leRamal->maxLength();
        janela.leRamal->setFocus();
        janela.leRamal->selectAll();
        QTest::keyClicks(janela.leRamal, texto);
        QTest::keyClick(janela.leRamal, Qt::Key_Return);
        const QString mostrado = janela.leRamal->text();
        if (janela.bbtnSalvar->isEnabled())
            janela.bbtnSalvar->click();
        return mostrado;
    }

    std::unique_ptr<JanelaInicioFalsa> janelaInicio;
};

TEST_F(RamalDoUsuario, CampoSegueONumeroDoPabxConectadoDoArquivoENovo)
{
    // The default model as the start-up leaves it: five-digit numbers.
    int limite = 0;
    EXPECT_EQ(digitaRamal(QStringLiteral("203"), &limite), QStringLiteral("203"));
    EXPECT_EQ(limite, 5);
    EXPECT_EQ(ramalGravado(), 3);
    // Longer than the model's numbers: cut by the field, then not an extension.
    EXPECT_EQ(digitaRamal(QStringLiteral("20*999")), QString());
    EXPECT_EQ(ramalGravado(), 65535);

    // Connected to a PBX with eight-digit numbers.
    TRespostaConexao resposta;
    resposta.Modelo = CodigoModelo::Lago;
    AplicaConexao(resposta);
    EXPECT_EQ(digitaRamal(QStringLiteral("204"), &limite), QStringLiteral("204"));
    EXPECT_EQ(limite, 8);
    EXPECT_EQ(ramalGravado(), 4);

    // Saved, replaced by a new programming, opened again.
    const QString arquivo = dir.filePath(QStringLiteral("lago.pax"));
    ASSERT_TRUE(Servicos().Programacao.SalvaLocal(arquivo));
    Servicos().Programacao.NovaProgramacao();
    digitaRamal(QStringLiteral("205"), &limite);
    EXPECT_EQ(limite, 5);
    ASSERT_TRUE(Servicos().Programacao.AbreLocal(arquivo));
    digitaRamal(QStringLiteral("206"), &limite);
    EXPECT_EQ(limite, 8);
    EXPECT_EQ(ramalGravado(), 6);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
