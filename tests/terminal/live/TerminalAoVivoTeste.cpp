/*
 * Sets up a live-terminal fixture on top of the database fixture: captured messages, a billing
 * environment, call services, a configuration whose PBX programming has 4 trunks and 300
 * extensions, a clock that reads the fixture's own time, and the call list and live terminal. The
 * helpers build frames with fixed opcodes and pass them straight to the receiving handlers.
 * TearDown undoes SetUp in roughly reverse order. chamadas() reads back the stored calls.
 */
#include "TerminalAoVivoTeste.h"
#include "AmbienteTarifacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "pbx/ModeloPabx.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "billing/classify/ClassificaChamada.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/Pacote.h"

#include <QCoreApplication>
#include <QDir>

void TerminalAoVivoParam::SetUp()
{
    BancoParam::SetUp();
    // The remaining steps need the database the base fixture prepares, so a skipped or failed base
    // stops here.
    if (IsSkipped() || HasFatalFailure())
        return;
    mensagens = std::make_unique<ScriptedMessages>();
    tarifacao = std::make_unique<AmbienteTarifacao>();
    servicos = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
    InstalaServicosClassificacao();
    ServicosChamada().TarifaLigacao = {};
    vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
    TVek& v = **vek;
    v.BaseDados = banco->pasta();
    v.Codigo = 0x21;
    IniciaProgramacao(v.Pabx, 0x22);
    // These counts give trunks 0-3 and extensions 0-299, the edges the tests check against.
    v.Pabx.Programacoes.fbNumTroncos = 4;
    v.Pabx.Programacoes.fwNumRamais = 300;
    // The numbers come from the programming's working copy.
    ProgramacoesEdicao = v.Pabx.Programacoes;
    // The terminal sees only the fixture's time, so calls last exactly the seconds the tests
    // advance.
    Clock::setSource([this] { return agora; });
    AtualizaTabelasBanco();
    CriaListaChamadas();
    InstalaTerminalAoVivo();
    IniciaTerminal();
    IniciaLigacoes();
    AtualizaTerminal();
}

void TerminalAoVivoParam::TearDown()
{
    // Pending calls and their journals are dropped before the call list and terminal they refer to
    // are freed.
    ChamadasPendentes().Descarta();
    ChamadasPendentes().DefineDiario({});
    ChamadasPendentes().DefineEsperaBilhetes({});
    DiarioLigacoes().Descarta();
    DiarioLigacoes().DefineDiario({});
    LiberaListaChamadas();
    LiberaTerminal();
    Clock::setSource({});
    ProgramacoesEdicao = TRProgramacoes{};
    vek.reset();
    servicos.reset();
    tarifacao.reset();
    mensagens.reset();
    BancoParam::TearDown();
}

void TerminalAoVivoParam::estado(quint16 ramal, quint8 e, quint8 sub, quint8 linha, quint16 ramalA, quint8 codigo)
{
    RecebeEstadoRamais(Quadro(0x96, EstadoRamal(ramal, e, sub, linha, ramalA, 0, codigo)));
}

void TerminalAoVivoParam::troncos(std::initializer_list<int> estados)
{
    QByteArray d;
    for (int e : estados)
        d.append(char(e));
    RecebeEstadoTroncos(Quadro(0x95, d));
}

void TerminalAoVivoParam::bina(quint8 tronco, const QString& numero)
{
    // The frame's data is the trunk byte followed by the packed digits of the number.
    RecebeBinaTroncos(Quadro(0x93, QByteArray(1, char(tronco)) + CompactaDigitos(numero)));
}

void TerminalAoVivoParam::progresso(quint8 tronco, quint8 fase)
{
    RecebeProgressoChamada(Quadro(0xA3, Bytes({tronco, fase})));
}

QDateTime TerminalAoVivoParam::recebidaAoVivo(quint16 Ramal, quint8 Tronco, const QString& Numero, int Segundos)
{
    bina(Tronco, Numero);
    // One state byte per trunk of the four; Tronco must be below 4, e.g. Tronco 1 gives {0,2,0,0}.
    QByteArray ocupado(4, 0);
    ocupado[Tronco] = 2;
    RecebeEstadoTroncos(Quadro(0x95, ocupado));
    estado(Ramal, 3, 252, Tronco);
    // The start is taken once the extension is in conversation, before the clock moves.
    const QDateTime inicio = agora;
    avanca(Segundos);
    estado(Ramal, 0, 255);
    troncos({0, 0, 0, 0});
    return inicio;
}

QList<TerminalAoVivoParam::Linha> TerminalAoVivoParam::chamadas()
{
    // Calls that ended together are stored once the turn of the event loop is over.
    QCoreApplication::processEvents();
    QList<Linha> r;
    // Rows come back in CODIGO order, which the tests index by position.
    TXQuery q(QStringLiteral("SELECT TIPO, RAMAL, TRONCO, NUMERO, DATA, HORA, DURACAO FROM CHAMADAS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        r.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(), q.field(3).asString(),
                  QDateTime(q.field(4).asDate(), q.field(5).asTime()), q.field(6).asInteger()});
    return r;
}
