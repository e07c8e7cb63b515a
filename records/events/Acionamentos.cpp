/*
 * Holds the automatic lock-trigger rules, each a row of ACIONAMENTOSAUTO with a time, a day rule,
 * a relay and a doorman unit. CarregaAcionamentos loads them into one global list, and
 * AtualizaAcionamento reloads a single rule after it changes. VerificaAcionamentos polls the list
 * with the current time, and Verifica fires each rule whose moment fell since its last check.
 * ultimaVerificacao_ bounds the seconds looked at, and each rule's UltimoDisparo stops one moment
 * from firing twice. GravaAcionamento and ApagaAcionamento change only the table; the list learns
 * of a write only through AtualizaAcionamento.
 */
#include "records/events/Acionamentos.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"

// Listed in the order of TIPO 1, 2 and 3 as ValeNoDia reads them, so index i names TIPO i+1.
const QStringList NomesTiposAcionamento = {
    QStringLiteral("No mesmo dia"), QStringLiteral("Todos os dias uteis"), QStringLiteral("Todos os dias")};

namespace {
std::unique_ptr<TListaAcionamentos>& listaGlobalAcionamentos()
{
    // Null until a load succeeds, and again after LiberaAcionamentos.
    static std::unique_ptr<TListaAcionamentos> l;
    return l;
}
// How far back a late check still fires the rules it passed.
constexpr int RecuperacaoMaximaSegundos = 60;
} // namespace

void TAcionamento::LeRegistro(const TXQuery& q)
{
    CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    DESCRICAO = q.field(QStringLiteral("DESCRICAO")).asString();
    TIPO = quint8(q.field(QStringLiteral("TIPO")).asInteger());
    FECHADURA = quint8(q.field(QStringLiteral("FECHADURA")).asInteger());
    DATA = q.field(QStringLiteral("DATA")).asDate();
    HORA = q.field(QStringLiteral("HORA")).asTime();
    PORTEIRO = quint8(q.field(QStringLiteral("PORTEIRO")).asInteger());
}

bool TAcionamento::ValeNoDia(const QDate& Dia) const
{
    switch (TIPO) {
    case 1: return Dia == DATA;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 5 or less means Monday to Friday.
    case 2: return Dia.dayOfWeek() <= 5;
    case 3: return true;
    // TIPO 0 or above 3 never fires.
    default: return false;
    }
}

// An empty string means the rule is valid; otherwise the first failing check's message is
// returned. Only TIPO 1 needs a date.
QString ValidaAcionamento(const TAcionamento& r)
{
    if (r.PORTEIRO == 0)
        return QStringLiteral("O Controle de Acessos não pode ser acionado por um acionamento automático.\r\n"
                              "Escolha um porteiro de 01 a 20.");
    if (r.PORTEIRO > 20)
        return QStringLiteral("Porteiro inválido: utilize os valores 01 a 20.");
    if (r.FECHADURA < 1 || r.FECHADURA > 3)
        return QStringLiteral("Fechadura inválida: utilize 01 e 02 para os reles do porteiro ou 03 para os dois.");
    if (r.TIPO < 1 || r.TIPO > 3)
        return QStringLiteral("Tipo inválido.");
    if (r.TIPO == 1 && !r.DATA.isValid())
        return QStringLiteral("Informe a data do acionamento.");
    if (!r.HORA.isValid())
        return QStringLiteral("Informe a hora do acionamento.");
    return {};
}

TAcionamento* TListaAcionamentos::AdicionaAcionamento(std::unique_ptr<TAcionamento> Regra)
{
    for (const auto& r : regras_)
        if (r.get() == Regra.get())
            return r.get();
    // Codes are not checked, so two rules with one CODIGO are both kept, and LocalizaCodigo finds
    // the first.
    regras_.push_back(std::move(Regra));
    return regras_.back().get();
}

void TListaAcionamentos::RemoveAcionamento(const TAcionamento* Regra)
{
    // Destroys the rule, so the pointer passed in is dangling afterwards.
    std::erase_if(regras_, [Regra](const auto& r) { return r.get() == Regra; });
}

TAcionamento* TListaAcionamentos::LocalizaCodigo(qint32 Codigo) const
{
    for (const auto& r : regras_)
        if (r->CODIGO == Codigo)
            return r.get();
    return nullptr;
}

void TListaAcionamentos::Verifica(const QDateTime& Agora, const Aciona& Acao)
{
    // Rules fire for moments in (desde, Agora].
    QDateTime desde = ultimaVerificacao_;
    const QDateTime limite = Agora.addSecs(-RecuperacaoMaximaSegundos);
    if (!desde.isValid() || desde < limite) {
        // The first check (or one after a long pause) looks at the current second.
        const QTime t = Agora.time();
        // The time is cut to whole seconds and 1 ms taken off, so a rule at the current second
        // still counts. For example, a first check at 08:00:00.400 gives 07:59:59.999, and a rule
        // at 08:00:00 fires. A check 30 s late instead covers every second since the last one.
        desde = QDateTime(Agora.date(), QTime(t.hour(), t.minute(), t.second())).addMSecs(-1);
    }
    if (Agora <= desde) {
        // A step back of up to 60 s only waits for the clock to pass the last check again. A
        // larger step restarts from the new time.
        if (Agora < desde.addSecs(-RecuperacaoMaximaSegundos))
            ultimaVerificacao_ = Agora;   // the clock was set back
        return;
    }
    for (const auto& r : regras_) {
        if (!r->HORA.isValid())
            continue;
        // Milliseconds of the rule's time are ignored.
        const QTime hora(r->HORA.hour(), r->HORA.minute(), r->HORA.second());
        // Going day by day covers a window that crosses midnight.
        for (QDate dia = desde.date(); dia <= Agora.date(); dia = dia.addDays(1)) {
            const QDateTime momento(dia, hora);
            if (momento <= desde || momento > Agora || !r->ValeNoDia(dia) || r->UltimoDisparo == momento)
                continue;
            r->UltimoDisparo = momento;
            // The relay and the value of IndicePorteiro are passed to the action.
            Acao(r->FECHADURA, r->IndicePorteiro());
        }
    }
    ultimaVerificacao_ = Agora;
}

void AtualizaTabelaAcionamentos()
{
    TAtualizaEsquema e(QStringLiteral("ACIONAMENTOSAUTO"));
    e.criaTabela(QStringLiteral("ACIONAMENTOSAUTO"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR(64), TIPO SMALLINT, DATA DATE,"
                                " HORA TIME, FECHADURA SMALLINT, PORTEIRO SMALLINT"));
    e.conclui();
}

void IniciaAcionamentos()
{
    AtualizaTabelaAcionamentos();
    // The table is made current before it is read.
    CarregaAcionamentos();
}

TListaAcionamentos* ListaAcionamentos()
{
    return listaGlobalAcionamentos().get();
}

void LiberaAcionamentos()
{
    listaGlobalAcionamentos().reset();
}

void CarregaAcionamentos()
{
    if (!BancoAberto()) {
        Mensagens().error(MsgBancoFechado);
        return;
    }
    // The global list is replaced only after every row is read, so a failure keeps the previous
    // list. Loaded rules start with no UltimoDisparo.
    guard(QStringLiteral("Erro ao carrega tabela de acionamentos.\r\nErro: "), [] {
        auto lista = std::make_unique<TListaAcionamentos>();
        TXQuery q(QStringLiteral("SELECT * FROM ACIONAMENTOSAUTO"));
        for (q.open(); !q.eof(); q.next()) {
            auto r = std::make_unique<TAcionamento>();
            r->LeRegistro(q);
            lista->AdicionaAcionamento(std::move(r));
        }
        listaGlobalAcionamentos() = std::move(lista);
    });
}

void AtualizaAcionamento(TListaAcionamentos& Lista, qint32 Codigo, bool Removido)
{
    guard(QStringLiteral("Erro ao atualizar acionamento.\r\nErro: "), [&] {
        QDateTime disparo;
        if (TAcionamento* r = Lista.LocalizaCodigo(Codigo)) {
            // UltimoDisparo is carried over, so saving a rule in the second it fired does not fire
            // it again.
            disparo = r->UltimoDisparo;
            Lista.RemoveAcionamento(r);
        }
        if (Removido)
            return;
        TXQuery q(QStringLiteral("SELECT * FROM ACIONAMENTOSAUTO WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), Codigo);
        q.open();
        if (q.eof())
            return;
        auto r = std::make_unique<TAcionamento>();
        r->LeRegistro(q);
        r->UltimoDisparo = disparo;
        Lista.AdicionaAcionamento(std::move(r));
    });
}

void VerificaAcionamentos()
{
    TListaAcionamentos* l = ListaAcionamentos();
    if (!l)
        return;
    l->Verifica(Clock::now(), [](quint8 saida, quint8 porteiro) {
        // Each firing runs in its own ProtegeTerminal call.
        ProtegeTerminal(QStringLiteral("Erro ao acionar a fechadura.\r\nErro: "),
                        [&] { AcionaSaida(saida, porteiro, TOrigemAcionamento::Automatico); });
    });
}

qint32 GravaAcionamento(const TAcionamento& r)
{
    Transaction t;
    qint32 codigo = r.CODIGO;
    TXQuery q;
    // A code of 0 or less inserts under a new code; otherwise the row is updated.
    if (codigo <= 0) {
        codigo = NovoCodigo(QStringLiteral("ACIONAMENTOSAUTO"));
        q.setSQL(QStringLiteral("INSERT INTO ACIONAMENTOSAUTO (CODIGO, DESCRICAO, TIPO, DATA, HORA, FECHADURA, PORTEIRO)"
                                " VALUES (:codigo, :descricao, :tipo, :data, :hora, :fechadura, :porteiro)"));
    } else {
        q.setSQL(QStringLiteral("UPDATE ACIONAMENTOSAUTO SET DESCRICAO = :descricao, TIPO = :tipo, DATA = :data,"
                                " HORA = :hora, FECHADURA = :fechadura, PORTEIRO = :porteiro WHERE CODIGO = :codigo"));
    }
    q.bind(QStringLiteral("codigo"), codigo)
        .bind(QStringLiteral("descricao"), r.DESCRICAO.left(64))
        .bind(QStringLiteral("tipo"), int(r.TIPO))
        .bind(QStringLiteral("data"), r.TIPO == 1 ? QVariant(r.DATA) : QVariant(QMetaType(QMetaType::QDate)))
        .bind(QStringLiteral("hora"), QTime(r.HORA.hour(), r.HORA.minute(), r.HORA.second()))
        .bind(QStringLiteral("fechadura"), int(r.FECHADURA))
        .bind(QStringLiteral("porteiro"), int(r.PORTEIRO));
    q.exec();
    t.commit();
    // If exec throws, commit is never reached. The code returned is the one a caller needs for
    // AtualizaAcionamento.
    return codigo;
}

void ApagaAcionamento(qint32 Codigo)
{
    // Runs with no transaction and leaves the in-memory list as it is.
    TXQuery q(QStringLiteral("DELETE FROM ACIONAMENTOSAUTO WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), Codigo);
    q.exec();
}
