#include "ChamadasTeste.h"
#include "Espera.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/chamadasdb/RegrasChamadasDB.h"
#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/Sons.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QThreadPool>

namespace {

class TelaChamadas : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        usuarios = std::make_unique<UsuariosScope>();
        UsuarioAtual = nullptr;
        TRConfChamadas& f = (*vek)->ConfChamadas;
        f = TRConfChamadas{};
        f.ExibirPeriodo = 2;        // this month
        f.ExibirNomes = false;
        // 31/03/2024 12:00: today, yesterday, earlier this month and last month.
        grava(chamada(TipoEfetuada, QStringLiteral("33334444"), agora.addSecs(-600), 60, 10));
        grava(chamada(TipoRecebida, QStringLiteral("2122212345"), agora.addSecs(-300), 30, 11));
        TChamada interna = chamada(TipoInterna, QStringLiteral("211"), agora.addDays(-1), 20, 10);
        interna.RamalA = 11;
        grava(interna);
        TChamada logica = chamada(TipoEfetuada, QStringLiteral("55556666"), agora.addDays(-10), 15, 0xFFFF);
        logica.RamalLog = QStringLiteral("7001");
        grava(logica);
        grava(chamada(TipoNaoAtendida, QStringLiteral("99998888"), agora.addDays(-40), 0, 10));
    }
    void TearDown() override
    {
        janela.reset();
        UsuarioAtual = nullptr;
        usuarios.reset();
        ChamadasParam::TearDown();
    }
    TfrmChamadasDB& abre()
    {
        janela = std::make_unique<TfrmChamadasDB>();
        janela->show();
        return *janela;
    }
    int linhas() const { return janela->qListaChamadas->rowCount(); }
    TUsuario* entra(quint8 categoria, quint16 ramal, bool todas)
    {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 7;
        u->Login = QStringLiteral("op");
        u->Nome = QStringLiteral("Operadora");
        u->Tipo = 1;
        u->Categoria = categoria;
        u->Ramal = ramal;
        u->Permissoes = {};
        u->Permissoes[DireitoChamadasRamal][AcaoAbrir] = 1;
        u->Permissoes[DireitoChamadasTodas][AcaoAbrir] = todas;
        u->Permissoes[DireitoChamadasTodas][AcaoApagar] = todas;
        UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(u));
        return UsuarioAtual;
    }
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<UsuariosScope> usuarios;
    std::unique_ptr<TfrmChamadasDB> janela;
};

} // namespace

// Each filter control changes the filter of TVek and the rows listed.
TEST_P(TelaChamadas, FiltrosMudamAListaEOFiltroDoVek)
{
    TfrmChamadasDB& j = abre();
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(j.stbTotal->currentMessage(), QStringLiteral("Total: 04 chamadas"));
    EXPECT_EQ(ContadorChamadas, 4);
    // Newest first.
    EXPECT_EQ(j.qListaChamadas->Linha(0)->Numero, QStringLiteral("2122212345"));

    j.ckbEfetuadas->click();
    EXPECT_FALSE((*vek)->ConfChamadas.ExibirSaintes);
    EXPECT_EQ(linhas(), 2);
    j.ckbEfetuadas->click();
    j.rbtnDia->click();
    EXPECT_EQ((*vek)->ConfChamadas.ExibirPeriodo, 0);
    EXPECT_EQ(linhas(), 2);
    j.rbtnCrescente->click();
    EXPECT_TRUE((*vek)->ConfChamadas.OrdemCrescente);
    EXPECT_EQ(j.qListaChamadas->Linha(0)->Numero, QStringLiteral("33334444"));

    j.rbtnDe->click();
    j.eDe->setText(QStringLiteral("01/02/2024"));
    emit j.eDe->editingFinished();
    j.eAte->setText(QStringLiteral("29/02/2024"));
    emit j.eAte->editingFinished();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(j.qListaChamadas->Linha(0)->Tipo, TipoNaoAtendida);
    // A date that is no date is refused naming its field ("Dia" for "De") and
    // cleared: that end of the period is open, the other stays.
    const struct {
        QLineEdit* campo;
        const char* texto;
        const char* nome;
        int linhas;
    } invalidas[] = {
        {j.eDe, "32/13/2026", "Dia", 1},
        {j.eAte, "31/02/2024", "Até", 5},
        {j.eDe, "ontem", "Dia", 1},
        {j.eAte, "2902", "Até", 5},
    };
    for (const auto& k : invalidas) {
        SCOPED_TRACE(k.texto);
        for (auto [campo, data] : {std::pair{j.eDe, "01/02/2024"}, std::pair{j.eAte, "29/02/2024"}}) {
            campo->setText(QString::fromLatin1(data));
            emit campo->editingFinished();
        }
        ASSERT_EQ(linhas(), 1);
        mensagens->clear();
        k.campo->setText(QString::fromUtf8(k.texto));
        emit k.campo->editingFinished();
        EXPECT_EQ(mensagens->texts(),
                  QStringList{QStringLiteral("O valor do campo %1 não é uma data válida.").arg(QString::fromUtf8(k.nome))});
        EXPECT_TRUE(k.campo->text().isEmpty());
        const bool de = k.campo == j.eDe;
        EXPECT_EQ(j.eDe->text(), de ? QString() : QStringLiteral("01/02/2024"));
        EXPECT_EQ(j.eAte->text(), de ? QStringLiteral("29/02/2024") : QString());
        EXPECT_EQ((*vek)->ConfChamadas.PeriodoDe, j.eDe->text());
        EXPECT_EQ((*vek)->ConfChamadas.PeriodoAte, j.eAte->text());
        EXPECT_EQ(linhas(), k.linhas);
    }
    // Emptied, the field no longer bounds the period.
    j.eAte->setText(QStringLiteral("29/02/2024"));
    emit j.eAte->editingFinished();
    j.eAte->clear();
    emit j.eAte->editingFinished();
    EXPECT_TRUE((*vek)->ConfChamadas.PeriodoAte.isEmpty());

    j.rbtnMes->click();
    j.ckbRamal->click();
    j.eRamal->setText(QStringLiteral("7001"));   // no extension: a logical number
    emit j.eRamal->editingFinished();
    EXPECT_EQ((*vek)->ConfChamadas.ExibirRamalLogico, QStringLiteral("7001"));
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(j.qListaChamadas->Linha(0)->Numero, QStringLiteral("55556666"));
    j.eRamal->clear();
    emit j.eRamal->editingFinished();
    EXPECT_EQ(linhas(), 4);
}

// "Do Ramal:" takes as many characters as the PBX's extension numbers have.
TEST_P(TelaChamadas, RamalTemOsDigitosDoPabx)
{
    for (const auto& [digitos, limite] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{0, 8}}) {
        (*vek)->Pabx.fbNumMaxDigitos = quint8(digitos);
        TfrmChamadasDB& j = abre();
        EXPECT_EQ(j.eRamal->maxLength(), limite) << digitos;
    }
}

// Without right 3 the list is held to the user's own extension.
TEST_P(TelaChamadas, SemDireitoTresSoOProprioRamal)
{
    entra(3, 11, false);
    TfrmChamadasDB& j = abre();
    EXPECT_FALSE(j.eRamal->isEnabled());
    EXPECT_TRUE(j.ckbRamal->isChecked());
    EXPECT_EQ(linhas(), 2);   // the received call and the internal one
    j.ckbRamal->click();
    EXPECT_TRUE(j.ckbRamal->isChecked());
    EXPECT_TRUE(mensagens->last().contains(MsgSemAdministrador)) << mensagens->last().toStdString();
    EXPECT_EQ(linhas(), 2);
    mensagens->clear();
    j.Remove(false);
    EXPECT_TRUE(mensagens->last().contains(MsgSemAdministrador)) << mensagens->last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 5);
}

// Held to his own extension and without one, a user sees no call at all, in
// the list, its count and its export; a user who may see every extension
// then gets the whole list back from the same window.
TEST_P(TelaChamadas, SemDireitoTresESemRamalNenhumaChamada)
{
    entra(3, 0xFFFF, false);
    TfrmChamadasDB& j = abre();
    EXPECT_FALSE(j.eRamal->isEnabled());
    EXPECT_TRUE(j.eRamal->text().isEmpty());
    EXPECT_TRUE(j.ckbRamal->isChecked());
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(j.stbTotal->currentMessage(), QStringLiteral("Nenhuma chamada"));
    ASSERT_TRUE(ContaChamadas());
    EXPECT_EQ(ContadorChamadas, 0);
    const QString arquivo = config.filePath(QStringLiteral("nenhuma.txt"));
    j.SalvaLista(arquivo);
    EXPECT_TRUE(conteudo(arquivo).isEmpty());
    j.close();

    entra(1, 0xFFFF, true);
    j.show();
    EXPECT_TRUE(j.eRamal->isEnabled());
    EXPECT_EQ(linhas(), 4);
}

// The text export: fixed widths, the listed rows only; an empty list gives an empty file.
TEST_P(TelaChamadas, ExportaComoTexto)
{
    TfrmChamadasDB& j = abre();
    j.rbtnDia->click();
    const QString arquivo = config.filePath(QStringLiteral("chamadas.txt"));
    j.SalvaLista(arquivo);
    const QList<QByteArray> l = conteudo(arquivo).split('\n');
    ASSERT_EQ(l.size(), 4);   // header, two rows, nothing after the last line end
    EXPECT_EQ(l[0], QByteArray("Descri\xe7\xe3o:    Ramal:        L:  N\xfamero:                 Data:        In\xed" "cio:    Dura\xe7\xe3o:  \r"));
    EXPECT_TRUE(l[1].startsWith("Efetuada      ") || l[1].startsWith("Recebida      "));
    EXPECT_EQ(l[1].size(), 13 + 13 + 3 + 23 + 12 + 10 + 10 + 6 + 1);
    EXPECT_TRUE(l[1].contains(" 31/03/2024 "));
    EXPECT_TRUE(l[3].isEmpty());

    j.ckbEfetuadas->click();
    j.ckbRecebidas->click();
    j.SalvaLista(arquivo);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(conteudo(arquivo).isEmpty());
}

// Type 5 is "Voice Mail" in the box that shows it, in the list and in the
// DESCRICAO stored with a new call; a row stored earlier with another
// DESCRICAO is still a voice mail, since the list and its filter read TIPO.
TEST_P(TelaChamadas, VoiceMailPeloTipo)
{
    const qint32 nova = grava(chamada(TipoVoiceMail, QStringLiteral("211"), agora.addSecs(-100), 15, 10));
    TXQuery(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,DESCRICAO,TRONCO,RAMAL,RAMALA,NUMERO,DATA,HORA,DURACAO)"
                           " VALUES (900,5,'Correio de Voz',255,10,65535,'212',:d,'11:58:00',12)"))
        .bind(QStringLiteral("d"), agora.date())
        .exec();
    TXQuery d(QStringLiteral("SELECT DESCRICAO FROM CHAMADAS WHERE CODIGO = :c"));
    d.bind(QStringLiteral("c"), nova).open();
    EXPECT_EQ(d.field(0).asString().trimmed(), QStringLiteral("Voice Mail"));

    TfrmChamadasDB& j = abre();
    EXPECT_EQ(j.ckbVoiceMail->text(), QStringLiteral("Voice Mail"));
    EXPECT_EQ(j.bbtnSalvar->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(j.bbtnSalvarSom->text(), QStringLiteral("Sal&var"));
    ASSERT_EQ(linhas(), 6);
    QStringList tipos;
    for (int i = 0; i < 2; ++i)
        tipos << j.qListaChamadas->data(j.qListaChamadas->index(i, TModeloChamadas::ColTipo)).toString();
    EXPECT_EQ(tipos, QStringList({QStringLiteral("Voice Mail"), QStringLiteral("Voice Mail")}));
    j.ckbVoiceMail->click();
    EXPECT_FALSE((*vek)->ConfChamadas.ExibirVoiceMail);
    EXPECT_EQ(linhas(), 4);
}

// Recordings: nobody logged on reaches none; a user only those of the own
// extension; an administrator every one. Saving writes the recording.
TEST_P(TelaChamadas, GravacaoSoParaQuemPode)
{
    const qint32 codigo = codigos(QStringLiteral("WHERE TIPO = 2")).value(0);
    TChamada c = chamada(TipoRecebida, QStringLiteral("2122212345"), agora.addSecs(-300), 30, 11);
    {
        auto f = CriaArquivoTemporario(QStringLiteral("R011CHM-XXXXXX.DAT"));
        f->write(QByteArray("RIFF-falso"));
        c.ArquivoGravacao = f->fileName();
    }
    SalvaVozChamada(codigo, c);

    TfrmChamadasDB& j = abre();
    ASSERT_TRUE(j.qListaChamadas->Linha(0)->TemVoz);
    j.dbgChamadas->setCurrentIndex(j.qListaChamadas->index(0, 1));
    const QString destino = config.filePath(QStringLiteral("voz"));
    // No users who log on yet: the installation is open.
    j.OuveOuSalva(true, destino);
    EXPECT_EQ(conteudo(destino + QStringLiteral(".wav")), QByteArray("RIFF-falso"));
    ASSERT_TRUE(QFile::remove(destino + QStringLiteral(".wav")));

    // Once they exist, nobody logged on reaches nothing.
    TUsuario* operadora = entra(3, 10, true);
    UsuarioAtual = nullptr;
    j.OuveOuSalva(true, destino);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Usuario sem permissão para realizar esta operação."));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".wav")));

    UsuarioAtual = operadora;
    j.OuveOuSalva(true, destino);
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".wav")));
    UsuarioAtual->Ramal = 11;
    mensagens->clear();
    j.OuveOuSalva(true, destino);
    EXPECT_EQ(conteudo(destino + QStringLiteral(".wav")), QByteArray("RIFF-falso"));
    EXPECT_TRUE(mensagens->texts().isEmpty());

    // A call with no recording says so.
    j.dbgChamadas->setCurrentIndex(j.qListaChamadas->index(1, 1));
    j.OuveOuSalva(false);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Não há gravação disponível para esta chamada."));
}

// Deleting: the selected rows go with their recordings, after one question.
TEST_P(TelaChamadas, RemoveSelecionadasERemoveTudo)
{
    TfrmChamadasDB& j = abre();
    auto* sel = j.dbgChamadas->selectionModel();
    sel->select(j.qListaChamadas->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(j.qListaChamadas->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const qint32 a = j.qListaChamadas->Linha(0)->Codigo;
    const qint32 b = j.qListaChamadas->Linha(2)->Codigo;
    mensagens->answer(MsgButton::No);
    j.Remove(false);
    EXPECT_EQ(mensagens->last(), QStringLiteral("Deseja realmente excluir as chamadas selecionadas?"));
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 5);
    // One call or all of them: Enter answers No.
    sel->clearSelection();
    j.dbgChamadas->setCurrentIndex(j.qListaChamadas->index(1, 1));
    for (bool tudo : {false, true}) {
        mensagens->clear();
        mensagens->answer(MsgButton::No);
        j.Remove(tudo);
        ASSERT_EQ(mensagens->shown().size(), 1u) << tudo;
        EXPECT_EQ(mensagens->shown().back().defaultButton, MsgButton::No) << mensagens->last().toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 5);
    sel->clearSelection();
    sel->select(j.qListaChamadas->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(j.qListaChamadas->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    mensagens->answer(MsgButton::Yes);
    j.Remove(false);
    EXPECT_FALSE(codigos().contains(a));
    EXPECT_FALSE(codigos().contains(b));
    EXPECT_EQ(linhas(), 2);

    mensagens->answer(MsgButton::Yes);
    j.Remove(true);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(j.stbTotal->currentMessage(), QStringLiteral("Nenhuma chamada"));
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 1);   // last month's call was not listed
}

// "Rem. Tudo" asks about every listed call: of one call, in the singular.
TEST_P(TelaChamadas, RemoveTudoPerguntaPeloNumeroDeChamadas)
{
    TfrmChamadasDB& j = abre();
    const struct {
        int periodo;
        int linhas;
        const char* pergunta;
    } casos[] = {
        {0, 2, "Deseja realmente excluir as chamadas selecionadas?"},
        {3, 1, "Deseja realmente excluir a chamada selecionada?"},
    };
    j.eDe->setText(QStringLiteral("01/02/2024"));
    emit j.eDe->editingFinished();
    j.eAte->setText(QStringLiteral("29/02/2024"));
    emit j.eAte->editingFinished();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pergunta);
        (c.periodo == 0 ? j.rbtnDia : j.rbtnDe)->click();
        ASSERT_EQ(linhas(), c.linhas);
        mensagens->clear();
        mensagens->answer(MsgButton::No);
        j.Remove(true);
        EXPECT_EQ(mensagens->texts(), QStringList{QString::fromUtf8(c.pergunta)});
        EXPECT_EQ(linhas(), c.linhas);
    }
}

// The window shows its own captions only: the order buttons stand in a box
// with no title, and the period's dates carry no hint of their format.
TEST_P(TelaChamadas, SemTextosAlemDosDaJanela)
{
    TfrmChamadasDB& j = abre();
    QStringList textos;
    for (const QGroupBox* g : j.findChildren<QGroupBox*>())
        textos << g->title();
    for (const QLineEdit* e : j.findChildren<QLineEdit*>())
        textos << e->placeholderText();
    EXPECT_FALSE(textos.contains(QStringLiteral(" Ordem "))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("dd/mm/aaaa"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(j.rbtnCrescente->parentWidget(), j.rbtnDecrescente->parentWidget());
}

// The paged model opens on its first page, counts in the background, and
// then lists exactly what one query in the same order gives, reading only the
// pages looked at, from either end.
TEST_P(TelaChamadas, ModeloLePaginasSobDemandaNaOrdemCerta)
{
    const QDateTime base(QDate(2024, 3, 20), QTime(8, 0));
    {
        Transaction t;
        TXQuery ins(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,"
                                   "DURACAO,TEM_VOZ) VALUES (:c,2,0,10,65535,:n,255,:d,:h,30,FALSE)"));
        for (int i = 0; i < 1100; ++i) {   // three calls in each second: ties in the order
            const QDateTime inicio = base.addSecs(i / 3);
            ins.bind(QStringLiteral("c"), 1000 + i).bind(QStringLiteral("n"), QString::number(30000000 + i))
                .bind(QStringLiteral("d"), inicio.date()).bind(QStringLiteral("h"), inicio.time());
            ins.exec();
        }
        t.commit();
    }
    TRConfChamadas f;
    f.ExibirPeriodo = 2;
    TModeloChamadas m;
    QSignalSpy contado(&m, &TModeloChamadas::Contado);
    m.Lista(f, agora.date());
    EXPECT_EQ(m.rowCount(), TModeloChamadas::TamanhoPagina);
    EXPECT_FALSE(m.TotalConhecido());
    EXPECT_EQ(m.PaginasLidas(), 1);
    ESPERA_QUE(contado.size() == 1, 20000);
    EXPECT_EQ(contado.at(0).at(0).toInt(), 1104);
    ASSERT_EQ(m.rowCount(), 1104);
    EXPECT_FALSE(m.canFetchMore({}));
    const LinhaChamadaDB* ultima = m.Linha(1103);
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(m.PaginasLidas(), 2);

    TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS") + m.Filtro()
              + QStringLiteral(" ORDER BY DATA DESC,HORA DESC,CODIGO DESC"));
    LigaValoresFiltro(q, m.Valores());
    QList<qint32> esperado;
    for (q.open(); !q.eof(); q.next())
        esperado << q.field(0).asInteger();
    ASSERT_EQ(esperado.size(), 1104);
    EXPECT_EQ(ultima->Codigo, esperado.last());
    for (int i = 0; i < esperado.size(); ++i)
        ASSERT_EQ(m.Linha(i)->Codigo, esperado[i]) << i;
    EXPECT_EQ(m.Posicao(esperado[700]), 700);
    EXPECT_EQ(m.Posicao(999999), -1);

    // Before its count arrives the list grows page by page as the view asks,
    // and a row found by its code makes the rows up to it known; the late
    // count of the list then changes nothing.
    f.OrdemCrescente = true;
    TModeloChamadas c;
    QSignalSpy contadoC(&c, &TModeloChamadas::Contado);
    c.Lista(f, agora.date());
    EXPECT_EQ(c.Posicao(esperado[600]), 1104 - 1 - 600);
    EXPECT_EQ(c.rowCount(), 1104 - 600);
    EXPECT_EQ(c.Linha(1104 - 1 - 600)->Codigo, esperado[600]);
    while (c.canFetchMore({}))
        c.fetchMore({});
    ASSERT_EQ(c.rowCount(), 1104);
    EXPECT_TRUE(c.TotalConhecido());
    ASSERT_EQ(contadoC.size(), 1);
    EXPECT_EQ(c.Linha(0)->Codigo, esperado.last());
    EXPECT_EQ(c.Linha(1103)->Codigo, esperado.first());
    QCoreApplication::processEvents();
    EXPECT_EQ(c.rowCount(), 1104);
    EXPECT_EQ(contadoC.size(), 1);

    // Listed again with another filter before its count arrives: only the
    // new list's count comes, and it is the new list's.
    TModeloChamadas r;
    QSignalSpy contadoR(&r, &TModeloChamadas::Contado);
    r.Lista(f, agora.date());
    ASSERT_FALSE(r.TotalConhecido());
    TRConfChamadas soRecebidas = f;
    soRecebidas.ExibirSaintes = soRecebidas.ExibirInternas = soRecebidas.ExibirConsultas = false;
    soRecebidas.ExibirNaoAtendidas = soRecebidas.ExibirVoiceMail = false;
    r.Lista(soRecebidas, agora.date());
    ASSERT_FALSE(r.TotalConhecido());
    ESPERA_QUE(contadoR.size() >= 1, 20000);
    // Both counts have ended and whatever they posted has been delivered.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    ASSERT_EQ(contadoR.size(), 1);
    EXPECT_EQ(contadoR.at(0).at(0).toInt(), 1101);
    EXPECT_EQ(r.rowCount(), 1101);
    EXPECT_TRUE(r.TotalConhecido());
}

// Every field of a row comes as stored, through the list's pages and through
// a slice: NULLs as the list's defaults (no trunk, no extension, no
// password, no destination), an empty destination apart from a NULL one, the
// logical numbers without their padding.
TEST_P(TelaChamadas, CadaCampoDaLinhaComoGravado)
{
    TXQuery ins(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,DATA,HORA,"
                               "DURACAO,TEM_VOZ,RAMAL_LOG,RAMALA_LOG) VALUES (:c,:t,:tr,:r,:ra,:n,:de,:s,:d,:h,:du,:v,:rl,:ral)"));
    const QDate dia(2024, 3, 15);
    struct Caso {
        qint32 codigo;
        QTime hora;   // the list's order: the later first
        QVariant tronco, ramal, ramalA, destino, senha, voz;
        const char* ramalLog;
        const char* ramalALog;
        LinhaChamadaDB esperada;
    };
    const QVariant nulo;
    const QString numero = QStringLiteral("33334444");
    // The rows expected, field by field in LinhaChamadaDB's order.
    const Caso casos[] = {
        {71, QTime(9, 30, 5), 3, 10, 11, QStringLiteral("Campinas"), 42, true, "7001 ", " 7002",
         {71, TipoEfetuada, 3, 10, 11, numero, QStringLiteral("Campinas"), false, 42, dia, QTime(9, 30, 5), 75, true,
          QStringLiteral("7001"), QStringLiteral("7002")}},
        {72, QTime(9, 20, 0), nulo, nulo, nulo, nulo, nulo, false, "", "",
         {72, TipoEfetuada, 255, 0xFFFF, 0xFFFF, numero, QString(), true, 255, dia, QTime(9, 20, 0), 75, false, {}, {}}},
        {73, QTime(9, 10, 59), 0, 12, 65535, QStringLiteral(""), 0, false, "", "",
         {73, TipoEfetuada, 0, 12, 0xFFFF, numero, QString(), false, 0, dia, QTime(9, 10, 59), 75, false, {}, {}}},
    };
    for (const Caso& k : casos) {
        ins.bind(QStringLiteral("c"), k.codigo).bind(QStringLiteral("t"), TipoEfetuada).bind(QStringLiteral("tr"), k.tronco)
            .bind(QStringLiteral("r"), k.ramal).bind(QStringLiteral("ra"), k.ramalA)
            .bind(QStringLiteral("n"), numero).bind(QStringLiteral("de"), k.destino)
            .bind(QStringLiteral("s"), k.senha).bind(QStringLiteral("d"), dia).bind(QStringLiteral("h"), k.hora)
            .bind(QStringLiteral("du"), 75).bind(QStringLiteral("v"), k.voz)
            .bind(QStringLiteral("rl"), QString::fromUtf8(k.ramalLog)).bind(QStringLiteral("ral"), QString::fromUtf8(k.ramalALog));
        ins.exec();
    }
    TRConfChamadas f;
    f.ExibirPeriodo = 3;
    f.PeriodoDe = f.PeriodoAte = QStringLiteral("15/03/2024");
    const auto confere = [](const LinhaChamadaDB& l, const LinhaChamadaDB& e) {
        SCOPED_TRACE(e.Codigo);
        EXPECT_EQ(l.Codigo, e.Codigo);
        EXPECT_EQ(l.Tipo, e.Tipo);
        EXPECT_EQ(l.Tronco, e.Tronco);
        EXPECT_EQ(l.Ramal, e.Ramal);
        EXPECT_EQ(l.RamalA, e.RamalA);
        EXPECT_EQ(l.Numero, e.Numero);
        EXPECT_EQ(l.Destino, e.Destino);
        EXPECT_EQ(l.DestinoNulo, e.DestinoNulo);
        EXPECT_EQ(l.Senha, e.Senha);
        EXPECT_EQ(l.Data, e.Data);
        EXPECT_EQ(l.Hora, e.Hora);
        EXPECT_EQ(l.Duracao, e.Duracao);
        EXPECT_EQ(l.TemVoz, e.TemVoz);
        EXPECT_EQ(l.RamalLog, e.RamalLog);
        EXPECT_EQ(l.RamalALog, e.RamalALog);
    };
    TModeloChamadas m;
    m.Lista(f, agora.date());
    ASSERT_EQ(m.rowCount(), 3);
    const TFatiaChamadas fatia = LeFatiaChamadas(f, agora.date(), 0, 10);
    ASSERT_EQ(fatia.Linhas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        confere(*m.Linha(i), casos[i].esperada);
        confere(fatia.Linhas[i], casos[i].esperada);
    }
}

// Pages read in any order, from either neighbour, an end or a jump, join
// into exactly the list one query gives, ties on the second included, in
// both orders and with the extension filter; a call stored meanwhile moves
// no row across a page's edge.
TEST_P(TelaChamadas, PaginasEmQualquerOrdemFormamAListaInteira)
{
    const QDateTime base(QDate(2024, 3, 20), QTime(8, 0));
    {
        Transaction t;
        TXQuery ins(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,"
                                   "DURACAO,TEM_VOZ) VALUES (:c,2,0,:r,:ra,:n,255,:d,:h,30,FALSE)"));
        for (int i = 0; i < 1700; ++i) {
            // Four calls a second, codes against the moment's order; extension
            // 12 as the caller or as the second party.
            const QDateTime inicio = base.addSecs(i / 4);
            ins.bind(QStringLiteral("c"), 5000 - i).bind(QStringLiteral("n"), QString::number(30000000 + i))
                .bind(QStringLiteral("r"), i % 3 == 0 ? 12 : 13).bind(QStringLiteral("ra"), i % 5 == 0 ? 12 : 65535)
                .bind(QStringLiteral("d"), inicio.date()).bind(QStringLiteral("h"), inicio.time());
            ins.exec();
        }
        t.commit();
    }
    const auto completa = [](const TModeloChamadas& m, bool crescente) {
        TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS") + m.Filtro()
                  + (crescente ? QStringLiteral(" ORDER BY DATA,HORA,CODIGO")
                               : QStringLiteral(" ORDER BY DATA DESC,HORA DESC,CODIGO DESC")));
        LigaValoresFiltro(q, m.Valores());
        QList<qint32> r;
        for (q.open(); !q.eof(); q.next())
            r << q.field(0).asInteger();
        return r;
    };
    constexpr int P = TModeloChamadas::TamanhoPagina;
    struct Caso {
        const char* nome;
        bool crescente;
        bool porRamal;
        bool contado;               // wait for the count first
        QList<int> paginas;         // pages touched first, in this order
    };
    const Caso casos[] = {
        {"em sequência", false, false, false, {0, 1, 2, 3, 4, 5, 6}},
        {"do fim para o começo", false, false, true, {6, 5, 4, 3, 2, 1, 0}},
        {"salto ao meio e vizinhos", true, false, true, {3, 2, 4, 1, 5}},
        {"salto sem contagem", true, false, false, {4, 2, 3}},
        {"ramal, do fim", false, true, true, {2, 1, 0}},
        {"ramal, crescente", true, true, false, {0, 1, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRConfChamadas f;
        f.ExibirPeriodo = 2;
        f.OrdemCrescente = c.crescente;
        f.ExibirSomenteRamal = c.porRamal;
        f.ExibirRamal = 12;
        TModeloChamadas m;
        QSignalSpy contado(&m, &TModeloChamadas::Contado);
        m.Lista(f, agora.date());
        if (c.contado)
            ESPERA_QUE(contado.size() == 1, 20000);
        const QList<qint32> esperado = completa(m, c.crescente);
        ASSERT_GT(esperado.size(), 2 * P);
        for (int p : c.paginas) {
            if (!m.TotalConhecido())
                m.Posicao(esperado[qMin(int(esperado.size()) - 1, p * P)]);
            const LinhaChamadaDB* l = m.Linha(qMin(int(esperado.size()) - 1, p * P));
            ASSERT_NE(l, nullptr) << p;
        }
        ESPERA_QUE(contado.size() == 1, 20000);
        ASSERT_EQ(m.rowCount(), esperado.size());
        QList<qint32> lidos;
        for (int i = 0; i < m.rowCount(); ++i)
            lidos << (m.Linha(i) ? m.Linha(i)->Codigo : -1);
        EXPECT_EQ(lidos, esperado);
    }

    // A newer call stored after the first page: the second goes on from the
    // first's last row (an offset would repeat that row).
    TRConfChamadas f;
    f.ExibirPeriodo = 2;
    TModeloChamadas m;
    m.Lista(f, agora.date());
    const QList<qint32> antes = completa(m, false);
    TXQuery nova(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,TRONCO,RAMAL,RAMALA,NUMERO,SENHA,DATA,HORA,DURACAO,"
                                "TEM_VOZ) VALUES (9000,2,0,10,65535,'1',255,:d,:h,30,FALSE)"));
    nova.bind(QStringLiteral("d"), agora.date()).bind(QStringLiteral("h"), agora.time()).exec();
    if (m.canFetchMore({}))
        m.fetchMore({});
    ASSERT_NE(m.Linha(P), nullptr);
    EXPECT_EQ(m.Linha(P - 1)->Codigo, antes[P - 1]);
    EXPECT_EQ(m.Linha(P)->Codigo, antes[P]);
}

namespace {

// A listed number and what is dialled for it (empty: nothing).
struct CasoDiscagem {
    const char* numero;
    const char* discado;
};

template <size_t N>
void confereDiscagem(const CasoDiscagem (&casos)[N])
{
    for (const CasoDiscagem& k : casos)
        EXPECT_EQ(NumeroParaDiscar(QString::fromUtf8(k.numero)), QString::fromUtf8(k.discado)) << k.numero;
}

} // namespace

// A listed number with a contact dials the contact's phone; a phone that
// cannot be dialled dials nothing.
TEST_P(TelaChamadas, NumeroParaDiscarPeloContato)
{
    auto contato = [](int codigo, const char* nome, const char* operadora, const char* ddd, const char* tel) {
        TXQuery q(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, OPE_PRINCIPAL, DDD_PRINCIPAL, TEL_PRINCIPAL, "
                                 "TIPO_CONTATO) VALUES (:c, :n, :o, :d, :t, :p)"));
        q.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("n"), QString::fromUtf8(nome));
        q.bind(QStringLiteral("o"), QString::fromUtf8(operadora)).bind(QStringLiteral("d"), QString::fromUtf8(ddd));
        q.bind(QStringLiteral("t"), QString::fromUtf8(tel)).bind(QStringLiteral("p"), false);
        q.exec();
    };
    AtualizaTabelaContatos();
    contato(1, "Padaria", "", "21", "22212345");
    contato(2, "Banca", "", "", "123456");
    contato(3, "Filial", "21", "11", "33334444");
    CarregaContatos();
    const CasoDiscagem casos[] = {
        {"2122212345", "22212345"},          // no carrier: a local call
        {"1133334444", "0211133334444"},     // through the contact's carrier
        {"123456", ""},
        {"4133334444", ""},
    };
    confereDiscagem(casos);
    // The cache is the process's: the other tests name no contact.
    TXQuery(QStringLiteral("DELETE FROM CONTATOS")).exec();
    CarregaContatos();
}

// Rules of their own: dialling and the extension filter.
TEST(RegrasChamadasDB, NumeroParaDiscarPeloTamanho)
{
    const CasoDiscagem casos[] = {
        {"33334444", "33334444"},
        {"3333444", "3333444"},
        {"021333344445", "021333344445"},
        {"333344445", ""},
        {"2122212345", ""},
        {"", ""},
    };
    confereDiscagem(casos);
}

VEK_NOS_DOIS_MOTORES(TelaChamadas);
