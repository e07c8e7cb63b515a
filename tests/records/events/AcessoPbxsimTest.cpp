// An access by code and a tag pushed by the simulated PBX over a pseudo-terminal,
// through Vek's real link, into the event log with the camera's photo, and
// shown in the access window with the contact's name.
#include "TerminalPbxsim.h"

#include "CameraSimulada.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "records/events/Eventos.h"
#include "records/events/FotosEventos.h"
#include "records/events/ui/FrmAcessos.h"
#include "records/events/ui/RegistroEventos.h"
#include "terminal/cctv/CFTV.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

namespace {

// The live terminal's simulated PBX with the event log, the contacts and a
// camera: the events' services as the program registers them.
class AcessoPbxsim : public TerminalPbxsim {
protected:
    void preparaServicos() override
    {
        TVek& v = **vek;
        v.ConfVideo.SalvarArquivos = false;
        v.ConfEventos.ExibirNomesAg = true;
        AtualizaTabelaEventos();
        AtualizaTabelaContatos();
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, RAMAL_ACESSO) VALUES (1, 'Ana Souza', 4321)")).exec();
        CarregaContatos();

        ASSERT_TRUE(camera.Inicia());
        camera.Tamanho = QSize(640, 480);
        cftv.Ativado = true;
        TEquipamento* eq = cftv.PegaEquipamento(0);
        eq->Ativado = true;
        eq->IP = QStringLiteral("127.0.0.1");
        eq->PortaHTTP = camera.Porta();
        eq->Usuario.clear();
        cftv.MontaUrls(TEquipamento::Snapshot);
        anteriorCftv = CFTV;
        CFTV = &cftv;
        RegistraServicosEventos();
    }
    void ligaComunicacao(TfrmComunicacao& f) override { LigaEventosComunicacao(f); }

    void TearDown() override
    {
        GanchosEventos() = {};
        if (anteriorCftv)
            CFTV = anteriorCftv;
        LiberaContatos();
        TerminalPbxsim::TearDown();
    }

    static int conta(const QString& sql)
    {
        TXQuery q(sql);
        q.open();
        return q.field(0).asInteger();
    }

    TCameraSimulada camera;
    TCFTV cftv;
    TCFTV* anteriorCftv = nullptr;
};

TEST_P(AcessoPbxsim, AcessoPorCodigoETagComFotoENome)
{
    QSignalSpy fotos(&FotosEventos(), &TFotosEventos::FotoConcluida);
    comando(QStringLiteral("ev codigo 6 - 4321"));
    comando(QStringLiteral("ev tag 6 - 5512"));
    ESPERA_QUE(fotos.size() == 2, 20000);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE TIPO = 3 AND TEM_FOTO = TRUE")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RFID = 5512")), 1);

    TfrmAcessos janela;
    janela.show();
    ASSERT_EQ(janela.Modelo->rowCount(), 2);
    int comNome = 0;
    for (int i = 0; i < 2; ++i) {
        janela.dbgEventos->setCurrentIndex(janela.Modelo->index(i, 0));
        EXPECT_FALSE(janela.imgFoto->pixmap().isNull());
        if (janela.Modelo->Linha(i).NUMERO == QStringLiteral("4321")) {
            EXPECT_EQ(janela.eNome->text(), QStringLiteral("Ana Souza"));
            ++comNome;
        }
    }
    EXPECT_EQ(comNome, 1);
    janela.close();
}

VEK_NOS_DOIS_MOTORES(AcessoPbxsim);

} // namespace
