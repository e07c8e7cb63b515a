// The events, access-control and actuation windows off screen, with their rights.
#include "BancoTeste.h"
#include "Espera.h"
#include "QuadrosEvento.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "pbx/ModeloPabx.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "records/events/Acionamentos.h"
#include "records/events/Eventos.h"
#include "records/events/FilaEventos.h"
#include "records/events/ui/DelegadoFotoAcesso.h"
#include "records/events/ui/FrmAcessos.h"
#include "records/events/ui/FrmAcionamentosAuto.h"
#include "records/events/ui/FrmEventos.h"
#include "tests/core/ui/QuandoModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTemporaryDir>
#include <QTest>

// Fixture for the window tests: each test gets a fresh SQLite test database, a Vek configuration
// file in a temporary folder, a clock fixed at today 10:00, and one logged-in user whose rights
// start empty, so each test grants only what it needs through permite.
class JanelasEventos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp, and the test body is not run on a database that never
        // opened.
        banco = std::make_unique<BancoDeTeste>(MotorBanco::SQLite);
        ASSERT_TRUE(banco->ativo()) << banco->motivo.toStdString();
        // Vek.ini lives in the temporary folder, so settings the windows write, such as
        // ExibirSomenteRamal, land there and are read back through (*vek)->ConfEventos.
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = banco->pasta();
        (*vek)->ConfVideo.SalvarArquivos = false;
        // Every reader of Clock sees the fixture's agora, the same instant the helper evento
        // stamps on its rows.
        Clock::setSource([this] { return agora; });
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
        AtualizaTabelaContatos();
        // Clears any window-refresh hook so that no earlier callback fires during this test.
        GanchosEventos() = {};
        usuarios = std::make_unique<UsuariosScope>();
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 1;
        u->Login = QStringLiteral("porteiro");
        u->Tipo = 1;
        u->Categoria = 3;
        // Extension 5 is the user's own, which the first test filters on.
        u->Ramal = 5;
        // All rights start at zero; permite sets single cells to 1.
        u->Permissoes = {};
        // The user object is moved into the list, and the returned pointer is kept both as usuario
        // and as the current user.
        usuario = ListaUsuarios->AdicionaUsuario(std::move(u));
        UsuarioAtual = usuario;
    }
    // Runs roughly in the reverse order of SetUp: the event queue is drained while hooks,
    // configuration and database still exist, and the database is dropped last.
    void TearDown() override
    {
        DescarregaFilaEventos();
        GanchosEventos() = {};
        UsuarioAtual = nullptr;
        usuarios.reset();
        LiberaContatos();
        Clock::setSource({});
        vek.reset();
        banco.reset();
    }
    // Rights are a table indexed by right, then action; for example, permite(DireitoEventos,
    // AcaoAbrir) sets Permissoes[DireitoEventos][AcaoAbrir] to 1.
    void permite(int direito, int acao) { usuario->Permissoes[size_t(direito)][size_t(acao)] = 1; }
    // Inserts an event stamped with agora and returns it; tests use the returned CODIGO to find
    // its row or to attach a photo.
    TEvento evento(quint8 tipo, quint16 ramal, quint16 ramala, const QString& numero = {})
    {
        TEvento e;
        e.TIPO = tipo;
        e.DESCRICAO = NomeTipoEvento(tipo);
        e.RAMAL = ramal;
        // The tests pass 0xFFFF here to leave the second extension empty.
        e.RAMALA = ramala;
        e.NUMERO = numero;
        e.DATA = agora.date();
        e.HORA = agora.time();
        InsereEvento(e);
        return e;
    }

    // A red picture stored as the event's photo.
    void guardaFoto(qint32 codigo)
    {
        const QString foto = config.filePath(QStringLiteral("f.jpg"));
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::red);
        // An ASSERT inside a void helper only leaves the helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(img.save(foto, "JPG"));
        SalvaFotoEvento(codigo, foto);
    }

    // One fixed time of day means all events in a test share the same second, which the burst
    // test's ordering relies on.
    QDateTime agora{QDate::currentDate(), QTime(10, 0)};
    // Holds Vek.ini, the photo and the saved list, and is deleted with the fixture.
    QTemporaryDir config;
    // Records each message shown and answers with whatever button a test queues through answer.
    ScriptedMessages mensagens;
    std::unique_ptr<BancoDeTeste> banco;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<UsuariosScope> usuarios;
    TUsuario* usuario = nullptr;
};

// The user may open events but holds no access right, so the window is locked to his own
// extension.
TEST_F(JanelasEventos, SemDireitoDeAcessosPresoAoProprioRamal)
{
    permite(DireitoEventos, AcaoAbrir);
    // Extension 5 takes part in two of the three events: the first as RAMAL, the third as RAMALA.
    evento(2, 5, 0xFFFF);
    evento(2, 6, 0xFFFF);
    evento(2, 9, 5);
    {
        // A user with no extension of his own sees nobody's events.
        usuario->Ramal = 0xFFFF;
        TfrmEventos janela;
        janela.show();
        EXPECT_FALSE(janela.eRamal->isEnabled());
        EXPECT_TRUE(janela.ckbRamal->isChecked());
        EXPECT_TRUE(janela.eRamal->text().isEmpty());
        EXPECT_EQ(janela.Modelo->rowCount(), 0);
        janela.close();
    }
    usuario->Ramal = 5;
    TfrmEventos janela;
    janela.show();
    EXPECT_FALSE(janela.eRamal->isEnabled());
    EXPECT_TRUE(janela.ckbRamal->isChecked());
    // With extension 5, the rows are the first and the third event; the one on extension 6 stays
    // hidden.
    EXPECT_EQ(janela.Modelo->rowCount(), 2);   // his own extension, as either party
    // Unticking is refused and the box stays ticked.
    janela.ckbRamal->click();
    EXPECT_TRUE(janela.ckbRamal->isChecked());
    // The refused untick also leaves the stored setting on.
    EXPECT_TRUE((*vek)->ConfEventos.ExibirSomenteRamal);
    ASSERT_FALSE(mensagens.shown().empty());
    // Either refusal message is accepted.
    EXPECT_TRUE(mensagens.last() == MsgAcaoNegada || mensagens.last() == MsgSemAdministrador);
    // Removing needs right 10 too.
    janela.dbgEventos->selectRow(0);
    janela.btnRemover->click();
    // The removal is refused, so both rows remain.
    EXPECT_EQ(janela.Modelo->rowCount(), 2);
    janela.close();
}

// Live frames of a burst reach the open window, all of them, newest first.
TEST_F(JanelasEventos, RajadaDeQuadrosChegaAJanela)
{
    permite(DireitoEventos, AcaoAbrir);
    permite(DireitoAcessos, AcaoAbrir);
    TfrmEventos janela;
    janela.show();
    // Each stored frame triggers this hook, which reloads the window.
    GanchosEventos().AtualizaJanelas = [&janela] { janela.AtualizaEventos(); };
    ASSERT_EQ(janela.Modelo->rowCount(), 0);
    // Thirty frames, one per port from 1 to 30, all sent before any check.
    for (quint16 porta = 1; porta <= 30; ++porta)
        RecebeEventoTerminal(eventoAoVivo(porta, 1, 'X', QStringLiteral("0")));
    // The rows are awaited, with 5000 as the limit, rather than counted right after the loop.
    ESPERA_IGUAL(janela.Modelo->rowCount(), 30, 5000);
    // Same second: the last frame stored is the first row.
    EXPECT_EQ(janela.Modelo->Linha(0).RAMAL, 30);
    EXPECT_EQ(janela.Modelo->Linha(29).RAMAL, 1);
    // Cleared before the window is destroyed, because the lambda holds a reference to the local
    // window.
    GanchosEventos() = {};
    janela.close();
}

TEST_F(JanelasEventos, FiltroDeTiposERemoverTudo)
{
    permite(DireitoEventos, AcaoAbrir);
    permite(DireitoAcessos, AcaoAbrir);
    // The erase action on the access right is what the remove buttons need here.
    permite(DireitoAcessos, AcaoApagar);
    evento(2, 5, 0xFFFF);
    evento(3, 6, 7, QStringLiteral("12"));
    // Type 11 is the patrol; unticking ckbRonda hides it, so the list goes from 3 rows to 2.
    evento(11, 4, 0xFFFF, QStringLiteral("Aberta"));
    TfrmEventos janela;
    janela.show();
    EXPECT_TRUE(janela.eRamal->isEnabled());
    EXPECT_EQ(janela.Modelo->rowCount(), 3);
    janela.ckbRonda->click();
    EXPECT_FALSE((*vek)->ConfEventos.ExibirRondas);
    EXPECT_EQ(janela.Modelo->rowCount(), 2);
    // One event or all of them: Enter answers No.
    janela.dbgEventos->setCurrentIndex(janela.Modelo->index(0, 0));
    // Each button asks exactly once, with No as the default, and a No answer removes nothing.
    for (QPushButton* b : {janela.btnRemover, janela.btnRemoverTudo}) {
        mensagens.clear();
        mensagens.answer(MsgButton::No);
        b->click();
        ASSERT_EQ(mensagens.shown().size(), 1u) << b->text().toStdString();
        EXPECT_EQ(mensagens.shown().back().defaultButton, MsgButton::No) << mensagens.last().toStdString();
        EXPECT_EQ(janela.Modelo->rowCount(), 2);
    }
    mensagens.answer(MsgButton::Yes);
    janela.btnRemoverTudo->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Deseja realmente excluir os eventos selecionados?"));
    EXPECT_EQ(janela.Modelo->rowCount(), 0);
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"));
    q.open();
    // Remove all deletes only the rows listed: of the 3 stored, the 2 shown go and the hidden
    // patrol stays.
    EXPECT_EQ(q.field(0).asInteger(), 1);   // the patrol was not listed
    janela.close();
}

// The access window adds a contact's name, a details button and a photo to access rows, and must
// leave the shared type filters alone.
TEST_F(JanelasEventos, AcessosComNomeEFotoSemMudarOsTiposDosEventos)
{
    permite(DireitoAcessos, AcaoAbrir);
    TXQuery c(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, PLACA) VALUES (1, 'Ana Souza', 'ABC1234')"));
    c.exec();
    CarregaContatos();
    (*vek)->ConfEventos.ExibirRondas = false;
    (*vek)->ConfEventos.ExibirNomesAg = true;
    // Type 2 is not an access kind, so this row is left out of the access window.
    evento(2, 5, 0xFFFF);
    // The access numbered 1234 is expected to show the contact whose plate is ABC1234; 4455
    // matches no contact.
    const TEvento placa = evento(3, 6, 0xFFFF, QStringLiteral("1234"));
    const TEvento numero = evento(3, 6, 0xFFFF, QStringLiteral("4455"));
    ASSERT_NO_FATAL_FAILURE(guardaFoto(placa.CODIGO));

    {
        TfrmAcessos janela;
        janela.show();
        ASSERT_EQ(janela.Modelo->rowCount(), 2);   // access kinds only
        for (int i = 0; i < 2; ++i) {
            janela.dbgEventos->setCurrentIndex(janela.Modelo->index(i, 0));
            const bool ehPlaca = janela.Modelo->Linha(i).CODIGO == placa.CODIGO;
            SCOPED_TRACE(ehPlaca);
            EXPECT_EQ(janela.eNome->text(), ehPlaca ? QStringLiteral("Ana Souza") : QString());
            EXPECT_EQ(janela.btnDetalhes->isEnabled(), ehPlaca);
            // A photo is shown only on the row that guardaFoto gave one.
            EXPECT_EQ(janela.imgFoto->pixmap().isNull(), !ehPlaca);
        }
        (void)numero;
        janela.close();
    }
    // Opening and closing the window leaves the filters as they were: rounds still off, points and
    // accesses still on.
    EXPECT_FALSE((*vek)->ConfEventos.ExibirRondas);
    EXPECT_TRUE((*vek)->ConfEventos.ExibirPontos);
    EXPECT_TRUE((*vek)->ConfEventos.ExibirAcessos);
}

// Both windows' extension field types as many digits as the connected
// model's extension numbers have, and no more; a tag number the shared filter
// holds shows whole, and leaving the field keeps the filter on it. The names
// choice reads as each window names it.
TEST_F(JanelasEventos, RamalTemOsDigitosDoModeloEATagGuardadaApareceInteira)
{
    permite(DireitoEventos, AcaoAbrir);
    permite(DireitoAcessos, AcaoAbrir);
    // Model 0x11 allows five-digit extensions, as the next assertion checks.
    IniciaProgramacao((*vek)->Pabx, 0x11);
    ASSERT_EQ((*vek)->Pabx.fbNumMaxDigitos, 5);
    DefineNumeracaoUsuarios([this] { return TRegistrosNumeracao{&(*vek)->Pabx, &(*vek)->Pabx.Programacoes}; });
    // The destructor restores the numbering at scope exit, even when an ASSERT leaves the test
    // early.
    struct Repoe {
        ~Repoe() { DefineNumeracaoUsuarios({}); }
    } repoe;
    // Both windows derive from TJanelaEventos, so the same checks run on each.
    const auto abre = [](bool acessos) -> std::unique_ptr<TJanelaEventos> {
        if (acessos)
            return std::make_unique<TfrmAcessos>();
        return std::make_unique<TfrmEventos>();
    };
    // The only difference between the windows here is the caption of the names radio button.
    for (const auto& [acessos, nomes] : {std::pair{false, "Agenda\\Cen"}, std::pair{true, "Agenda\\Central"}}) {
        SCOPED_TRACE(acessos ? "acessos" : "eventos");
        TRConfEventos& f = (*vek)->ConfEventos;
        // The stored filter has no extension but holds an 8-digit tag; the field shows all 8
        // digits although the model allows 5.
        f.ExibirRamal = 0xFFFF;
        f.ExibirTag = 12345678;
        f.ExibirSomenteRamal = true;
        std::unique_ptr<TJanelaEventos> janela = abre(acessos);
        janela->show();
        EXPECT_EQ(janela->rbtnNomesAg->text(), QString::fromUtf8(nomes));
        // With the access right granted, the field is editable, unlike in the first test.
        ASSERT_TRUE(janela->eRamal->isEnabled());
        EXPECT_EQ(janela->eRamal->text(), QStringLiteral("12345678"));
        // Leaving the field without an edit must not turn the tag into an extension.
        emit janela->eRamal->editingFinished();
        EXPECT_EQ(janela->eRamal->text(), QStringLiteral("12345678"));
        EXPECT_EQ(f.ExibirTag, 12345678);
        EXPECT_EQ(f.ExibirRamal, 0xFFFF);
        janela->eRamal->clear();
        // Nine digits typed, five kept: the limit is fbNumMaxDigitos.
        QTest::keyClicks(janela->eRamal, QStringLiteral("123456789"));
        EXPECT_EQ(janela->eRamal->text(), QStringLiteral("12345"));
        janela->close();
    }
}

// The access window's "Código:" and "Aut. por:" take the keys of "Ramal:":
// digits and '*' (Backspace and Enter as ever), nothing else.
TEST_F(JanelasEventos, CodigoEAutorizadoDosAcessosSoNumeros)
{
    permite(DireitoAcessos, AcaoAbrir);
    TfrmAcessos janela;
    janela.show();
    // For "1a*2-B 3", the letters, '-' and the space are dropped, leaving "1*23", and Backspace
    // then leaves "1*2".
    for (QLineEdit* e : {janela.eCodigo, janela.eAutorizado}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a*2-B 3"));
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QStringLiteral("1*2"));
    }
    janela.close();
}

// The period and order choices stand in boxes with no title, and the second
// date has no label of its own: the windows show the captions they have.
TEST_F(JanelasEventos, PeriodoEOrdemSemTitulosAlemDosDaJanela)
{
    permite(DireitoEventos, AcaoAbrir);
    permite(DireitoAcessos, AcaoAbrir);
    TfrmEventos eventos;
    TfrmAcessos acessos;
    // Both windows get the same checks on their group box titles and label texts together.
    for (TJanelaEventos* j : std::initializer_list<TJanelaEventos*>{&eventos, &acessos}) {
        SCOPED_TRACE(j->windowTitle().toStdString());
        QStringList textos;
        for (const QGroupBox* g : j->findChildren<QGroupBox*>())
            textos << g->title();
        for (const QLabel* l : j->findChildren<QLabel*>())
            textos << l->text();
        for (const char* adicional : {" Período ", " Ordem ", "Até:"})
            EXPECT_FALSE(textos.contains(QString::fromUtf8(adicional))) << adicional;
        EXPECT_TRUE(textos.contains(QStringLiteral(" Nomes ")));
        // The two order choices share one parent, and so do the two dates.
        EXPECT_EQ(j->rbtnCrescente->parentWidget(), j->rbtnDecrescente->parentWidget());
        EXPECT_EQ(j->eAte->parentWidget(), j->eDe->parentWidget());
    }
}

// An access by a tag: "Autorizado por" shows the tag after the extension's
// number, or alone ("/" and the tag) when no usable extension came with it,
// or the tag's name when names are shown; "Número/Código" stays empty. Both
// windows and the access window's detail agree.
TEST_F(JanelasEventos, UmaTagApareceEmAutorizadoPorENaoEmNumeroCodigo)
{
    permite(DireitoEventos, AcaoAbrir);
    permite(DireitoAcessos, AcaoAbrir);
    // A PBX of 80 extensions: 255 (the password) has no number there.
    IniciaProgramacao((*vek)->Pabx, 0x11);
    // The edited programming is set from the PBX, and Repoe resets it at scope exit.
    ProgramacoesEdicao = (*vek)->Pabx.Programacoes;
    struct Repoe {
        ~Repoe() { ProgramacoesEdicao = TRProgramacoes{}; }
    } repoe;
    (*vek)->Pabx.Programacoes.Tags[3].Nome = QStringLiteral("Portaria Norte");
    (*vek)->Pabx.Programacoes.Tags[3].Tag = 777;
    // The cases rely on extension 6 having a number and 255 having none.
    const QString ramal6 = RamalFlexivel(6);
    ASSERT_FALSE(ramal6.isEmpty());
    ASSERT_TRUE(RamalFlexivel(255).isEmpty());
    // For example, {6, 12345, false} expects extension 6's number followed by "/12345", and {255,
    // 777, true} expects "Portaria Norte" because tag 777 has that name.
    const struct {
        quint16 ramala;
        qint32 tag;
        bool nomes;
        QString autorizado;
    } casos[] = {
        {0xFFFF, 12345, false, QStringLiteral("/12345")},
        {255, 12345, false, QStringLiteral("/12345")},
        {0xFFFF, 12345, true, QStringLiteral("/12345")},   // a tag without a name
        {0xFFFF, 777, true, QStringLiteral("Portaria Norte")},
        {255, 777, true, QStringLiteral("Portaria Norte")},
        {6, 12345, false, ramal6 + QStringLiteral("/12345")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.ramala).arg(c.tag).arg(c.nomes).toStdString());
        // Clearing the table leaves each case's windows with exactly one row.
        TXQuery(QStringLiteral("DELETE FROM EVENTOS")).exec();
        (*vek)->ConfEventos.ExibirNomesAg = c.nomes;
        TEvento tag;
        tag.TIPO = 3;
        tag.DESCRICAO = NomeTipoEvento(3);
        tag.RAMAL = 6;
        tag.RAMALA = c.ramala;
        // The tag travels in RFID; NUMERO is left empty, and so is the Número/Código column.
        tag.RFID = c.tag;
        tag.DATA = agora.date();
        tag.HORA = agora.time();
        InsereEvento(tag);

        TfrmEventos eventos;
        eventos.show();
        ASSERT_EQ(eventos.Modelo->rowCount(), 1);
        // The same column sits at position 2 in the events window and at position 1 in the access
        // window.
        EXPECT_EQ(eventos.Modelo->index(0, 2).data().toString(), c.autorizado) << "Autorizado por";
        EXPECT_EQ(eventos.Modelo->index(0, 3).data().toString(), QString()) << "Número/Código";
        eventos.close();

        TfrmAcessos acessos;
        acessos.show();
        ASSERT_EQ(acessos.Modelo->rowCount(), 1);
        EXPECT_EQ(acessos.Modelo->index(0, 1).data().toString(), c.autorizado) << "Autorizado por";
        EXPECT_EQ(acessos.Modelo->index(0, 2).data().toString(), QString()) << "Número/Código";
        acessos.dbgEventos->setCurrentIndex(acessos.Modelo->index(0, 0));
        // The detail fields of the selected row must agree with the grid.
        EXPECT_EQ(acessos.edbAutorizador->text(), c.autorizado);
        EXPECT_EQ(acessos.edbNumero->text(), QString());
        acessos.close();
    }
}

// The access window's "Foto" column: the mark picture, 3 pixels right of and
// 2 below the cell's corner, on a row with a photo; no text on any row.
TEST_F(JanelasEventos, ColunaFotoDesenhaAMarca)
{
    permite(DireitoAcessos, AcaoAbrir);
    const TEvento comFoto = evento(3, 6, 0xFFFF, QStringLiteral("1234"));
    evento(3, 7, 0xFFFF, QStringLiteral("5678"));
    ASSERT_NO_FATAL_FAILURE(guardaFoto(comFoto.CODIGO));

    TfrmAcessos janela;
    janela.show();
    ASSERT_EQ(janela.Modelo->rowCount(), 2);
    // The Foto column's position is looked up rather than fixed; a negative value means the column
    // is absent.
    const int coluna = janela.Modelo->PosicaoColuna(TModeloEventos::Foto);
    ASSERT_GE(coluna, 0);
    // ARGB32 on both images gives readable alpha and pixel values that can be compared with the
    // screen grab.
    const QImage marca = TDelegadoFotoAcesso::Marca().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(marca.isNull());
    const QImage tela = janela.dbgEventos->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int linha = 0; linha < 2; ++linha) {
        const QModelIndex i = janela.Modelo->index(linha, coluna);
        const bool temFoto = janela.Modelo->Linha(linha).CODIGO == comFoto.CODIGO;
        SCOPED_TRACE(temFoto);
        EXPECT_EQ(i.data().toString(), QString());
        // The mark is expected at 3 pixels right of and 2 below the cell's corner.
        const QPoint canto = janela.dbgEventos->visualRect(i).topLeft() + QPoint(3, 2);
        int iguais = 0, opacos = 0;
        for (int y = 0; y < marca.height(); ++y)
            for (int x = 0; x < marca.width(); ++x)
                if (qAlpha(marca.pixel(x, y)) == 255) {
                    ++opacos;
                    iguais += tela.pixel(canto + QPoint(x, y)) == marca.pixel(x, y);
                }
        // More than 50 opaque pixels keeps the comparison meaningful.
        ASSERT_GT(opacos, 50);
        if (temFoto)
            EXPECT_EQ(iguais, opacos);
        else
            EXPECT_LT(iguais, opacos / 2);
    }
    janela.close();
}

TEST_F(JanelasEventos, SalvarComBancoFechadoNaoEscreve)
{
    const QString arquivo = config.filePath(QStringLiteral("lista.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de antes");
    }
    // Resetting the test database closes it before the save is attempted.
    banco.reset();   // closes the database
    SalvaListaEventos((*vek)->ConfEventos, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file keeps its earlier content and is not truncated.
    EXPECT_EQ(f.readAll(), QByteArray("de antes"));
    EXPECT_EQ(mensagens.last(), MsgBancoFechado);
}

// The table keeps 64 characters of a description, the window types 40: a
// longer one shows whole, takes no more typing, and keeps all but what was
// deleted when saved.
TEST_F(JanelasEventos, AcionamentoComDescricaoLongaFicaInteiro)
{
    AtualizaTabelaAcionamentos();
    TAcionamento regra;
    // A 49-character description: above the 40 the field allows, within the table's 64.
    regra.DESCRICAO = QStringLiteral("Abre o portão da garagem dos moradores dos blocos");
    regra.TIPO = 3;
    regra.HORA = QTime(7, 30);
    regra.PORTEIRO = 5;
    regra.FECHADURA = 1;
    GravaAcionamento(regra);
    CarregaAcionamentos();
    permite(DireitoConfiguracoes, AcaoAbrir);
    permite(DireitoConfiguracoes, AcaoAlterar);
    TfrmAcionamentosAuto janela;
    ASSERT_TRUE(janela.eDescricao->isEnabled());
    EXPECT_EQ(janela.eDescricao->text(), regra.DESCRICAO);
    // Moves the cursor to the end without selecting, so typed keys append.
    janela.eDescricao->end(false);
    // The text is already past 40 characters, so the extra character is refused.
    QTest::keyClicks(janela.eDescricao, QStringLiteral("x"));
    EXPECT_EQ(janela.eDescricao->text(), regra.DESCRICAO);
    QTest::keyClick(janela.eDescricao, Qt::Key_Backspace);
    // Deleting still works, leaving 48 characters.
    EXPECT_EQ(janela.eDescricao->text(), regra.DESCRICAO.chopped(1));
    ASSERT_TRUE(janela.Salva()) << mensagens.last().toStdString();
    TXQuery q(QStringLiteral("SELECT DESCRICAO FROM ACIONAMENTOSAUTO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), regra.DESCRICAO.chopped(1));
    // The list loaded by CarregaAcionamentos is freed here, since TearDown does not do it.
    LiberaAcionamentos();
}

TEST_F(JanelasEventos, AcionamentosRecusaControleDeAcessos)
{
    AtualizaTabelaAcionamentos();
    CarregaAcionamentos();
    ASSERT_NE(ListaAcionamentos(), nullptr);
    // With only the open right, the window is read-only.
    permite(DireitoConfiguracoes, AcaoAbrir);
    {
        TfrmAcionamentosAuto janela;
        EXPECT_FALSE(janela.btnNovo->isEnabled());   // may only look
    }
    permite(DireitoConfiguracoes, AcaoAlterar);
    TfrmAcionamentosAuto janela;
    janela.btnNovo->click();
    janela.eDescricao->setText(QStringLiteral("Abre portão"));
    janela.cbTipo->setCurrentIndex(2);
    janela.eHora->setTime(QTime(7, 30));
    janela.cbPorteiro->setCurrentIndex(0);
    janela.cbFechadura->setCurrentIndex(2);
    // Porter index 0 is refused with a message that names access control.
    EXPECT_FALSE(janela.Salva());
    EXPECT_TRUE(mensagens.last().contains(QStringLiteral("Controle de Acessos")));
    janela.cbPorteiro->setCurrentIndex(5);
    ASSERT_TRUE(janela.Salva());
    ASSERT_EQ(ListaAcionamentos()->Count(), 1);   // in effect at once
    // Combo index 5 is stored as porter index 4, one less.
    EXPECT_EQ(ListaAcionamentos()->Item(0)->IndicePorteiro(), 4);
    EXPECT_EQ(ListaAcionamentos()->Item(0)->HORA, QTime(7, 30));
    EXPECT_EQ(janela.dbgAcionamentos->rowCount(), 1);
    mensagens.clear();
    janela.Apaga();
    // Deleting asks for no confirmation here.
    EXPECT_TRUE(mensagens.shown().empty());
    EXPECT_EQ(ListaAcionamentos()->Count(), 0);
    EXPECT_EQ(janela.dbgAcionamentos->rowCount(), 0);
    LiberaAcionamentos();
}
