#include "platform/Clock.h"
#include "ChamadasTeste.h"
#include "Espera.h"
#include "calls/Chamadas.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "platform/som/EscritorWave.h"
#include "platform/som/LeitorWave.h"
#include "calls/ListaChamadas.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/DisplayTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/GravacoesPendentes.h"
#include "terminal/voz/Sons.h"
#include "terminal/voz/TabelaSons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <functional>
#include <utility>

namespace {

bool semEntradaDeSom()
{
    return QMediaDevices::audioInputs().isEmpty() && qEnvironmentVariableIsEmpty("VEK_REQUIRE_SOM");
}

class GravacaoChamada : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        (*vek)->Ramal = 10;
        DefineNotificadorTerminal([this](const QString& t) { avisos << t; });
    }
    void TearDown() override
    {
        DefineNotificadorTerminal({});
        Clock::setMonotonicSource({});
        Sons().PararSom();
        Sons().ParaGravacao();
        ChamadasParam::TearDown();
    }

    // A recording file of a call, as the recorder leaves it in the temporary folder.
    QString gravacaoFalsa(const QByteArray& amostras)
    {
        auto f = CriaArquivoTemporario(QStringLiteral("R010CHM-XXXXXX.DAT"));
        EscritorWave w(*f, {11025, 8, 1});
        w.inicia();
        w.escreve(amostras);
        w.conclui();
        const QString nome = f->fileName();
        f->close();
        return nome;
    }
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool temVoz(qint32 codigo)
    {
        TXQuery q(QStringLiteral("SELECT TEM_VOZ FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind(QStringLiteral("c"), codigo);
        q.open();
        return q.field(0).asBoolean();
    }

    QStringList avisos;
};

} // namespace

TEST(DeveGravarChamada, TipoConfiguracaoForcaERamalDaEstacao)
{
    TRConfVoz tudo;
    tudo.SalvarInternas = tudo.SalvarSaintes = tudo.SalvarEntrantes = tudo.SalvarConsultas = true;
    const TRConfVoz nada;
    struct Caso { quint8 tipo; const TRConfVoz& conf; bool forcar; quint16 ramal; quint16 ramalA; bool grava; };
    const Caso casos[] = {
        {TipoEfetuada, tudo, false, 10, 0xFFFF, true},
        {TipoEfetuada, nada, false, 10, 0xFFFF, false},
        {TipoRecebida, tudo, false, 10, 0xFFFF, true},
        {TipoInterna, tudo, false, 20, 10, true},        // the other end of an internal call
        {TipoConsulta, tudo, false, 10, 0xFFFF, true},
        {TipoNaoAtendida, tudo, false, 10, 0xFFFF, false},
        {TipoNaoAtendida, nada, true, 10, 0xFFFF, true},  // the record key
        {TipoEspecial, tudo, false, 10, 0xFFFF, false},
        {TipoVoiceMail, nada, false, 10, 0xFFFF, true},
        {TipoEfetuada, tudo, true, 20, 21, false},       // not this station's call
    };
    for (const Caso& c : casos) {
        TChamada ch;
        ch.DefineTipo(c.tipo);
        ch.Ramal = c.ramal;
        ch.RamalA = c.ramalA;
        EXPECT_EQ(DeveGravarChamada(ch, c.conf, 10, c.forcar), c.grava)
            << "tipo " << int(c.tipo) << " forçada " << c.forcar << " ramal " << c.ramal;
    }
    TChamada gravando;
    gravando.DefineTipo(TipoVoiceMail);
    gravando.Ramal = 10;
    gravando.Gravando = true;
    EXPECT_FALSE(DeveGravarChamada(gravando, tudo, 10, true));
}

// A station with no extension yet (before its installation) has no call of its
// own: extension 201's outside call names no second extension, and must show
// no timer on the station, be recorded by no setting and not by "Gravar".
TEST_P(GravacaoChamada, EstacaoSemRamalNaoTomaAChamadaDeOutroRamal)
{
    (*vek)->Ramal = 0xFFFF;
    (*vek)->ConfVoz.SalvarEntrantes = true;
    RegistraGravacaoChamadas();
    IniciaTerminal();
    RecriaListaChamadas();
    TChamada* c = ListaChamadas->AdicionaChamada(std::make_unique<TChamada>(
        chamada(TipoRecebida, QStringLiteral("33334444"), agora.addSecs(-65), 0, 1)));
    c->Finalizada = false;
    c->RamalA = 0xFFFF;

    struct Lugar {
        const char* nome;
        std::function<bool()> tomaComoSua;
    };
    const Lugar lugares[] = {
        {"tempo da ligação no display", [] {
             AtualizaRelogioTerminal();
             return !Qor->LinhasLaterais[3].isEmpty();
         }},
        {"luz de Gravar", [c] {
             c->Gravando = true;
             const bool acesa = FuncaoAtivaTerminal(FuncaoGravar);
             c->Gravando = false;
             return acesa;
         }},
        {"gravação automática", [this, c] {
             GanchosLigacoes().IniciaGravacaoChamada(*c);
             return c->Gravando || !avisos.isEmpty();
         }},
        {"Gravar", [this, c] {
             mensagens->clear();
             ExecutaFuncaoTerminal(6);
             return c->Gravando || !avisos.isEmpty()
                 || mensagens->last() != QStringLiteral("Não existe nenhuma chamada em andamento para a gravação.");
         }},
    };
    for (const Lugar& l : lugares)
        EXPECT_FALSE(l.tomaComoSua()) << l.nome;

    // The station of that extension sees its call.
    (*vek)->Ramal = 1;
    EXPECT_TRUE(lugares[0].tomaComoSua());
    EXPECT_EQ(Qor->LinhasLaterais[3], QStringLiteral("00:01:05"));

    GanchosLigacoes() = {};
    GanchosAcoes() = {};
    LiberaListaChamadas();
    LiberaTerminal();
}

// No room in the VOZ folder: the call keeps no empty file and no false mark;
// the recording waits, outlives a restart, and is stored once there is room.
TEST_P(GravacaoChamada, GravacaoSemEspacoEsperaENaoDeixaArquivoVazio)
{
    const QString diario = config.filePath(QStringLiteral("GravacoesPendentes.txt"));
    GravacoesPendentes().DefineDiario(diario);
    TChamada c = chamada(TipoEfetuada, QStringLiteral("55556666"), QDateTime(QDate(2024, 3, 30), QTime(9, 0)), 40);
    const qint32 codigo = grava(c);
    c.ArquivoGravacao = gravacaoFalsa(QByteArray(3000, '\x71'));
    const QByteArray gravado = conteudo(c.ArquivoGravacao);
    const QString temporario = c.ArquivoGravacao;
    const QString arquivo = ArquivoVozChamada(codigo);
    // Writing there fails as a full disk does.
    ASSERT_TRUE(QDir().mkpath(arquivo));

    EXPECT_THROW(SalvaVozChamada(codigo, c), VekError);
    EXPECT_FALSE(temVoz(codigo));
    EXPECT_TRUE(QFile::exists(temporario));
    EXPECT_EQ(GravacoesPendentes().Quantidade(), 1);
    GravacoesPendentes().TentaNovamente();   // still no room
    EXPECT_EQ(GravacoesPendentes().Quantidade(), 1);
    EXPECT_TRUE(QFileInfo(arquivo).isDir()) << "nothing written in its place";

    // A restart, then room again.
    GravacoesPendentes().Descarta();
    GravacoesPendentes().DefineDiario(diario);
    EXPECT_EQ(GravacoesPendentes().Quantidade(), 1);
    ASSERT_TRUE(QDir(arquivo).removeRecursively());
    GravacoesPendentes().TentaNovamente();
    EXPECT_EQ(GravacoesPendentes().Quantidade(), 0);
    EXPECT_TRUE(temVoz(codigo));
    EXPECT_EQ(conteudo(arquivo), gravado);
    EXPECT_FALSE(QFile::exists(temporario));
    EXPECT_FALSE(QFile::exists(diario));
    GravacoesPendentes().DefineDiario({});
}

// A call that crossed midnight gets its own recording, never that of a
// neighbouring row of the same extension; the file lands in the VOZ folder.
TEST_P(GravacaoChamada, GravacaoVaiParaAPropriaChamadaNaPastaVoz)
{
    const QDateTime antes(QDate(2024, 3, 30), QTime(23, 59, 40));
    const qint32 vizinha = grava(chamada(TipoEfetuada, QStringLiteral("33334444"), antes, 5));
    TChamada c = chamada(TipoEfetuada, QStringLiteral("55556666"), antes.addSecs(10), 40);
    const qint32 codigo = grava(c);
    c.ArquivoGravacao = gravacaoFalsa(QByteArray(3000, '\x70'));
    const QByteArray gravado = conteudo(c.ArquivoGravacao);
    const QString temporario = c.ArquivoGravacao;

    SalvaVozChamada(codigo, c);
    EXPECT_TRUE(temVoz(codigo));
    EXPECT_FALSE(temVoz(vizinha));
    const QString arquivo = QDir(banco->pasta()).filePath(QStringLiteral("VOZ/TCCHAM%1.DAT").arg(codigo, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(conteudo(arquivo), gravado);
    EXPECT_EQ(conta(QStringLiteral("VOZ")), 0);
    EXPECT_FALSE(QFile::exists(temporario));
    EXPECT_TRUE(c.ArquivoGravacao.isEmpty());

    // Exported to a chosen file, byte for byte.
    const QString exportado = config.filePath(QStringLiteral("chamada.wav"));
    TocaVozChamada(codigo, exportado);
    EXPECT_EQ(conteudo(exportado), gravado);

    // Deleting the call removes its recording.
    ASSERT_TRUE(ApagaChamada(codigo));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_THROW(TocaVozChamada(codigo, exportado), VekError);
}

// In table VOZ: the row of this call is replaced, newer recordings stay, and
// reading back over a longer file leaves exactly the recording.
TEST_P(GravacaoChamada, GravacaoNaTabelaVozNaoApagaAsOutras)
{
    (*vek)->ConfVoz.SalvarArquivos = false;
    const qint32 primeira = grava(chamada(TipoRecebida, QStringLiteral("1"), agora.addSecs(-60)));
    const qint32 segunda = grava(chamada(TipoRecebida, QStringLiteral("2"), agora.addSecs(-30)));
    TChamada c2 = chamada(TipoRecebida, QStringLiteral("2"), agora.addSecs(-30));
    c2.ArquivoGravacao = gravacaoFalsa(QByteArray(500, '\x10'));
    SalvaVozChamada(segunda, c2);

    TChamada c1 = chamada(TipoRecebida, QStringLiteral("1"), agora.addSecs(-60));
    c1.ArquivoGravacao = gravacaoFalsa(QByteArray(800, '\x20'));
    const QByteArray voz1 = conteudo(c1.ArquivoGravacao);
    SalvaVozChamada(primeira, c1);
    // Saved again (a second store of the same code) it replaces its own row only.
    c1.ArquivoGravacao = gravacaoFalsa(QByteArray(800, '\x20'));
    SalvaVozChamada(primeira, c1);

    EXPECT_EQ(conta(QStringLiteral("VOZ")), 2);
    EXPECT_TRUE(temVoz(primeira));
    EXPECT_TRUE(temVoz(segunda));
    EXPECT_FALSE(QFile::exists(ArquivoVozChamada(primeira)));

    const QString destino = config.filePath(QStringLiteral("longo.wav"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
    }
    TocaVozChamada(primeira, destino);
    EXPECT_EQ(conteudo(destino), voz1);
}

// A recording whose call got no code is attached to nothing: it is kept
// under a name of its own and reported. A voice-mail call is stored first.
TEST_P(GravacaoChamada, SemCodigoNaoVaiParaOutraChamada)
{
    const qint32 vizinha = grava(chamada(TipoEfetuada, QStringLiteral("33334444"), agora.addSecs(-5)));
    TChamada c = chamada(TipoEfetuada, QStringLiteral("33334444"), agora.addSecs(-3));
    c.ArquivoGravacao = gravacaoFalsa(QByteArray(100, '\x30'));
    try {
        SalvaVozChamada(-1, c);
        ADD_FAILURE() << "sem aviso";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("AVULSA-R010-20240331-115957"))) << e.message().toStdString();
    }
    EXPECT_FALSE(temVoz(vizinha));
    EXPECT_EQ(QDir(banco->pasta() + QStringLiteral("/VOZ")).entryList({QStringLiteral("AVULSA-*.WAV")}).size(), 1);

    TChamada vm = chamada(TipoVoiceMail, QStringLiteral("33334444"), agora.addSecs(-2));
    vm.ArquivoGravacao = gravacaoFalsa(QByteArray(100, '\x31'));
    SalvaVozChamada(-1, vm);
    ASSERT_GT(vm.Codigo, vizinha);
    EXPECT_TRUE(temVoz(vm.Codigo));
    EXPECT_TRUE(QFile::exists(ArquivoVozChamada(vm.Codigo)));
}

// Against the sound input: the call's recording goes into a private file of
// its own, a second call is not joined to it, and the limit ends it on the
// monotonic clock whatever the time of day does.
TEST_P(GravacaoChamada, GravaAChamadaAteOLimite)
{
    if (semEntradaDeSom())
        GTEST_SKIP() << "sem dispositivo de gravação";
    qint64 monotonico = 1'000'000;
    Clock::setMonotonicSource([&] { return monotonico; });
    agora = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 0));
    (*vek)->ConfVoz.SalvarSaintes = true;
    (*vek)->ConfVoz.Qualidade = 0;

    TChamada c = chamada(TipoEfetuada, QStringLiteral("33334444"), agora);
    IniciaGravacaoChamada(c, 180, false);
    ASSERT_TRUE(c.Gravando) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(c.ArquivoGravacao).fileName().startsWith(QStringLiteral("R010CHM-")));
    EXPECT_EQ(QFileInfo(c.ArquivoGravacao).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    TChamada outra = chamada(TipoEfetuada, QStringLiteral("77778888"), agora);
    IniciaGravacaoChamada(outra, 180, false);
    EXPECT_FALSE(outra.Gravando);
    EXPECT_TRUE(avisos.isEmpty());
    IniciaGravacaoChamada(outra, 0, true);
    EXPECT_FALSE(outra.Gravando);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], QStringLiteral("Erro ao tentar gravar chamada.\r\nErro: Já existe uma gravação em andamento."));

    ESPERA_QUE(Sons().Gravando(), 1000);
    agora = QDateTime(QDate(2024, 4, 1), QTime(0, 2, 0));   // midnight passed
    monotonico += 179'000;
    Sons().VerificaLimite();
    EXPECT_TRUE(Sons().Gravando());
    monotonico += 1;
    Sons().VerificaLimite();
    EXPECT_FALSE(Sons().Gravando());

    ParaGravacaoChamada(c);
    EXPECT_FALSE(c.Gravando);
    QFile f(c.ArquivoGravacao);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto cab = LeCabecalhoWave(f);
    ASSERT_TRUE(cab);
    EXPECT_EQ(cab->Formato, (FormatoWave{8000, 8, 1}));
    EXPECT_EQ(cab->TamanhoDeclarado, cab->TamanhoDados);
    f.close();

    const qint32 codigo = grava(c);
    SalvaVozChamada(codigo, c);
    EXPECT_TRUE(temVoz(codigo));
    EXPECT_TRUE(QFile::exists(ArquivoVozChamada(codigo)));
}

// The station's call counts as recorded only while the recorder records it:
// a recording the limit ended shows "Gra&var" again, and the key then gives
// the call a new recording instead of only closing the ended one.
TEST_P(GravacaoChamada, GravacaoEncerradaPeloLimiteDeixaDeContarComoGravando)
{
    if (semEntradaDeSom())
        GTEST_SKIP() << "sem dispositivo de gravação";
    qint64 monotonico = 1'000'000;
    Clock::setMonotonicSource([&] { return monotonico; });
    (*vek)->ConfVoz.SalvarEntrantes = true;
    RegistraGravacaoChamadas();
    IniciaTerminal();
    RecriaListaChamadas();
    TChamada* c = ListaChamadas->AdicionaChamada(std::make_unique<TChamada>(
        chamada(TipoRecebida, QStringLiteral("33334444"), agora, 0, 10)));
    c->Finalizada = false;
    const auto gravando = [] { return GravandoChamadaTerminal() && FuncaoAtivaTerminal(FuncaoGravar); };
    const auto naoGravando = [] { return !GravandoChamadaTerminal() && !FuncaoAtivaTerminal(FuncaoGravar); };

    EXPECT_TRUE(naoGravando());
    IniciaGravacaoChamada(*c, 5, false);
    ASSERT_TRUE(c->Gravando) << avisos.join(QLatin1Char('\n')).toStdString();
    ESPERA_QUE(Sons().Gravando(), 1000);
    EXPECT_TRUE(gravando());
    {
        // Without the recorder nothing is recorded, whatever the call says.
        const auto gravador = std::exchange(GanchosIndicadores().GravadorGravando, {});
        EXPECT_TRUE(naoGravando());
        GanchosIndicadores().GravadorGravando = gravador;
    }
    monotonico += 5000;
    Sons().VerificaLimite();
    ASSERT_FALSE(Sons().Gravando());
    EXPECT_TRUE(c->Gravando) << "the call keeps its recording until it ends";
    EXPECT_TRUE(naoGravando());

    // "Gra&var" again: the ended recording is closed and a new one starts.
    const QString primeira = c->ArquivoGravacao;
    ExecutaFuncaoTerminal(FuncaoGravar);
    EXPECT_TRUE(Sons().Gravando());
    EXPECT_TRUE(gravando());
    EXPECT_NE(c->ArquivoGravacao, primeira);
    // "&Parar" stops it; the call keeps the file for the log.
    ExecutaFuncaoTerminal(FuncaoGravar);
    EXPECT_FALSE(Sons().Gravando());
    EXPECT_FALSE(c->Gravando);
    EXPECT_TRUE(naoGravando());
    EXPECT_TRUE(QFile::exists(c->ArquivoGravacao));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();

    QFile::remove(primeira);
    QFile::remove(c->ArquivoGravacao);
    GanchosIndicadores() = {};
    GanchosLigacoes() = {};
    GanchosAcoes() = {};
    LiberaListaChamadas();
    LiberaTerminal();
}

// Voice mail: one ring, the diversion, the call recorded for DuracaoVM; once
// the recorder stops at that limit the call is released and its recording
// stays with it, marked voice mail.
TEST_P(GravacaoChamada, VoiceMailLiberaQuandoAGravacaoChegaAoLimite)
{
    if (semEntradaDeSom())
        GTEST_SKIP() << "sem dispositivo de gravação";
    qint64 monotonico = 1'000'000;
    Clock::setMonotonicSource([&] { return monotonico; });
    (*vek)->ConfVoz.VoiceMail = true;
    (*vek)->ConfVoz.Toques = 1;
    (*vek)->ConfVoz.DuracaoVM = 5;
    RegistraGravacaoChamadas();
    QList<bool> voiceMail;
    GanchosAcoes().EnviaVoiceMail = [&](bool atende) { voiceMail.append(atende); };
    IniciaTerminal();
    RecriaListaChamadas();
    const auto proprio = [](quint8 estado, quint8 sub) {
        Qor->Estado = estado;
        Qor->SubEstado = sub;
        ProcessaVoiceMail();
    };

    proprio(9, 0);
    monotonico += 3001;
    proprio(9, 0);
    ASSERT_EQ(voiceMail, QList<bool>({true}));
    // The PBX answers it into voice mail.
    TChamada* c = ListaChamadas->AdicionaChamada(std::make_unique<TChamada>(
        chamada(TipoRecebida, QStringLiteral("33334444"), agora, 0, 10)));
    c->Finalizada = false;
    proprio(7, 134);
    ASSERT_EQ(Qor->FaseVoiceMail, 3);
    ASSERT_TRUE(c->Gravando) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(c->Tipo, TipoVoiceMail);
    ESPERA_QUE(Sons().Gravando(), 1000);
    monotonico += 4000;
    Sons().VerificaLimite();
    proprio(7, 134);
    EXPECT_EQ(voiceMail, QList<bool>({true})) << "released while still recording";

    monotonico += 1000;
    Sons().VerificaLimite();
    ASSERT_FALSE(Sons().Gravando());
    proprio(7, 134);
    EXPECT_EQ(voiceMail, QList<bool>({true, false}));

    // The call ends: its recording goes with it.
    const qint32 codigo = grava(*c);
    SalvaVozChamada(codigo, *c);
    EXPECT_TRUE(temVoz(codigo));
    EXPECT_TRUE(QFile::exists(ArquivoVozChamada(codigo)));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();

    GanchosIndicadores() = {};
    GanchosLigacoes() = {};
    GanchosAcoes() = {};
    LiberaListaChamadas();
    LiberaTerminal();
}

// The table sounds follow ReproduzirSons; a file given directly always plays.
TEST_P(GravacaoChamada, SonsDaTabelaSeguemReproduzirSons)
{
    EXPECT_EQ(TabelaSons()[SomRing].Nome, QStringLiteral("Ring"));
    EXPECT_TRUE(TabelaSons()[SomRing].Arquivo.endsWith(QStringLiteral("/Sons/Ring.wav")));
    (*vek)->ReproduzirSons = 0;
    EXPECT_NO_THROW(TocaSomTabela(SomRing));   // nothing played, no file needed
    EXPECT_FALSE(Sons().Tocando());
    (*vek)->ReproduzirSons = 1;
    try {
        TocaSom(config.filePath(QStringLiteral("falta.wav")));
        ADD_FAILURE();
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao reproduzir o som \"") + config.filePath(QStringLiteral("falta.wav")) + QStringLiteral("\".")));
    }
}

VEK_NOS_DOIS_MOTORES(GravacaoChamada);
