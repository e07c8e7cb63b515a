/*
 * Holds the table dialogs' helpers and their "OK" routines. TEdicaoAcionamentos keeps its own
 * array of actuation entries: Inicia fills it from the working copy, Adiciona and ApagaLinha edit
 * rows, Celulas and OpcaoDaLinha render them, and Copia writes the whole array back for
 * RealizaProgAcionamentos to queue. The overflow helpers read each queue up to its first end mark
 * and decide whether the general queue is mirrored in every trunk. Each RealizaProg routine runs
 * its writes and builder call inside guard through Tenta, with the routine's own failure text. The
 * forwarding and call-back routines first check for incomplete rows, outside guard and before any
 * write.
 */
#include "pbx/Codificacao.h"
#include "programming/extcommands/TabelasEdicao.h"

#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosTabelas.h"
#include "programming/commands/ContextoComandos.h"

#include <functional>

// True when some but not all columns are filled. {true, false} is incomplete, while {false, false}
// (an empty row) and {true, true} are not.
bool LinhaIncompleta(std::initializer_list<bool> ColunasPreenchidas)
{
    const auto n = std::count(ColunasPreenchidas.begin(), ColunasPreenchidas.end(), true);
    return n != 0 && n != qsizetype(ColunasPreenchidas.size());
}

// Every entry is reset to the free pattern first, so an entry that is free in the working copy
// comes in free, with none of its other bytes.
void TEdicaoAcionamentos::Inicia(const TRProgramacoes& Edicao)
{
    for (int i = 0; i < Pabx::Acionamentos; ++i) {
        entradas_[i] = TRAcionamento{Livre, Livre, Livre, Livre, 0};
        if (Edicao.Acionamentos[i].fbTipo != Livre)
            entradas_[i] = Edicao.Acionamentos[i];
    }
}

QString TEdicaoAcionamentos::Adiciona(int Linha, const QString& Hora, const QString& Minuto, int Opcao,
                                      const QString& Segundos)
{
    if (Linha < 0 || Linha >= Pabx::Acionamentos)
        return QStringLiteral("Dados incorretos: ") + QStringLiteral("Cod:");
    // The parts are trimmed, so an edit holding only spaces counts as empty.
    const QString h = Hora.trimmed(), m = Minuto.trimmed(), s = Segundos.trimmed();
    if (h.isEmpty() || m.isEmpty())
        return QStringLiteral("Dados incompletos: Horário");
    // Without an option the entry would be stored free and vanish.
    if (Opcao < Desligado || Opcao > Tempo)
        return QStringLiteral("Dados incompletos: Opção");
    if (Opcao == Tempo && s.isEmpty())
        return QStringLiteral("Dados incompletos: Tempo");
    // okS starts true, so the options other than Tempo, which never parse seconds, pass the
    // seconds check.
    bool okH = false, okM = false, okS = true;
    const int hora = h.toInt(&okH), minuto = m.toInt(&okM);
    // Seconds are read only for Tempo; the other options store 0 in fbTempo.
    const int segundos = Opcao == Tempo ? s.toInt(&okS) : 0;
    // For example, hour "24" or minute "60" is refused, while "7" and "5" store 07:05.
    if (!okH || !okM || hora < 0 || hora > 23 || minuto < 0 || minuto > 59)
        return QStringLiteral("Dados incorretos: Horário");
    if (Opcao == Tempo && (!okS || segundos < 0 || segundos > 59))
        return QStringLiteral("Dados incorretos: Tempo");
    // The row is overwritten whether it was free or used.
    TRAcionamento& a = entradas_[Linha];
    a.fbTipo = quint8(Opcao);
    a.fbHora = quint8(hora);
    a.fbMinuto = quint8(minuto);
    a.fbTempo = quint8(segundos);
    return {};
}

QString TEdicaoAcionamentos::NomeOpcao(int Opcao)
{
    switch (Opcao) {
    case Desligado: return QStringLiteral("Desligado");
    case Ligado: return QStringLiteral("Ligado");
    case Tempo: return QStringLiteral("Tempo");
    default: return {};
    }
}

// The row number always shows; a free or out-of-range row has three empty cells. Row 0 at 8:05
// with Tempo 30 gives "01", "08:05", "Tempo", "30".
QStringList TEdicaoAcionamentos::Celulas(int Linha) const
{
    const auto d2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QStringList c{d2(Linha + 1), {}, {}, {}};
    if (Linha < 0 || Linha >= Pabx::Acionamentos || entradas_[Linha].fbTipo == Livre)
        return c;
    const TRAcionamento& a = entradas_[Linha];
    c[1] = d2(a.fbHora) + QLatin1Char(':') + d2(a.fbMinuto);
    c[2] = NomeOpcao(a.fbTipo);
    if (a.fbTipo == Tempo)
        c[3] = QString::number(a.fbTempo);
    return c;
}

int TEdicaoAcionamentos::OpcaoDaLinha(int Linha) const
{
    if (Linha < 0 || Linha >= Pabx::Acionamentos)
        return Desligado;
    const quint8 t = entradas_[Linha].fbTipo;
    // A free entry (255) or any unknown type reports Desligado.
    return t == Ligado || t == Tempo ? int(t) : int(Desligado);
}

void TEdicaoAcionamentos::ApagaLinha(int Linha)
{
    if (Linha >= 0 && Linha < Pabx::Acionamentos)
        entradas_[Linha] = TRAcionamento{Livre, Livre, Livre, Livre, 0};
}

void TEdicaoAcionamentos::Copia(TRProgramacoes& Edicao) const
{
    // The whole array is copied, free entries included.
    Edicao.Acionamentos = entradas_;
}

namespace {
// Stops at the first value of FimFila or above, so nothing after an end mark counts as a member.
std::vector<quint16> Membros(const std::array<quint16, Pabx::Transbordos>& Fila)
{
    std::vector<quint16> m;
    for (quint16 v : Fila) {
        if (v >= Pabx::FimFila)
            break;
        m.push_back(v);
    }
    return m;
}
}

// Compares only up to the general queue's length, using the live record's trunk count. An empty
// general queue, or no trunks, gives true; entries past the general queue's end are never looked
// at.
bool FilaGeralEmVigor(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    const std::vector<quint16> geral = Membros(Edicao.fwFila);
    const int troncos = std::min<int>(Vivo.Programacoes.fbNumTroncos, Pabx::Troncos);
    for (int t = 0; t < troncos; ++t)
        for (size_t k = 0; k < geral.size(); ++k)
            if (Edicao.Troncos[t].fwFila[k] != geral[k])
                return false;
    return true;
}

std::vector<quint16> FilaTransbordoExibida(const TRPabx& Vivo, const TRProgramacoes& Edicao, quint8 Fila,
                                           quint8 Tronco)
{
    // A trunk index out of range gives an empty queue.
    if (Fila == FilaTransbordo::Troncos)
        return Tronco < Pabx::Troncos ? Membros(Edicao.Troncos[Tronco].fwFila) : std::vector<quint16>{};
    if (Fila == FilaTransbordo::Geral && !FilaGeralEmVigor(Vivo, Edicao))
        return {};
    // Any Fila other than Troncos, and Geral while it is in force, shows the general queue.
    return Membros(Edicao.fwFila);
}

void IniciaProgTransbordo(const TRPabx& Vivo, TRProgramacoes& Edicao)
{
    Edicao.foGeral = FilaGeralEmVigor(Vivo, Edicao) ? 1 : 0;
}

namespace RealizaTabelas {

namespace {
bool Tenta(const char* Falha, const std::function<void()>& Corpo)
{
    return guard(QString::fromUtf8(Falha) + QStringLiteral("\r\nErro: "), Corpo);
}
}

bool RealizaProgGrupo(TContextoComandos& C, quint8 Grupo, const TTabelaEdicao<int>& Membros)
{
    return Tenta("Erro ao realizar programação de grupo.", [&] {
        // The throw comes before any write, so the group in the working copy stays as it was.
        if (Grupo >= Pabx::Grupos)
            throw VekError(QStringLiteral("Grupo inválido: %1.").arg(Grupo));
        TRGrupo& g = C.Edicao.Grupos[Grupo];
        // The old size is read before the loop overwrites it, and goes to the builder together
        // with the new members.
        const quint8 anterior = g.fbTamanho;
        int tamanho = 0;
        // Every member slot is rewritten. A slot past the table or empty gets Pabx::Nenhum. For
        // example, a table {4, 9, empty} stores 4, 9, then Nenhum, with fbTamanho 2.
        for (int i = 0; i < Pabx::MembrosGrupo; ++i) {
            const bool usado = i < Membros.Tamanho() && !Membros.Vazia(i);
            g.fwRamal[i] = usado ? quint16(Membros[i]) : Pabx::Nenhum;
            tamanho += usado ? 1 : 0;
        }
        g.fbTamanho = quint8(tamanho);
        EfeProgGrupo(C, Grupo, 0, anterior);
    });
}

bool RealizaProgPrefixos(TContextoComandos& C, const TTabelaEdicao<QString>& Prefixos)
{
    return Tenta("Erro ao realizar programação bloqueio de prefixos.", [&] {
        // Positions past the table's size are cleared to an empty string.
        for (int i = 0; i < Pabx::Tabela; ++i)
            C.Edicao.fsPrefixos[i] = i < Prefixos.Tamanho() ? Prefixos[i] : QString();
        EfeProgBloqueioPrefixos(C, 0);
    });
}

bool RealizaProgNumEsp(TContextoComandos& C, const TTabelaEdicao<QString>& Numeros)
{
    return Tenta("Erro ao realizar programação de números especiais.", [&] {
        for (int i = 0; i < Pabx::Tabela; ++i)
            C.Edicao.fsNumerosEspeciais[i] = i < Numeros.Tamanho() ? Numeros[i] : QString();
        EfeProgNumerosEspeciais(C, 0);
    });
}

bool RealizaProgOperadoras(TContextoComandos& C, const TTabelaEdicao<int>& Operadoras)
{
    return Tenta("Erro ao realizar programação bloqueio de operadoras.", [&] {
        for (int i = 0; i < Pabx::Tabela; ++i)
            C.Edicao.fbOperadoraBloqueada[i] = i < Operadoras.Tamanho() ? quint8(Operadoras[i]) : quint8(255);
        EfeProgBloqueioOperadoras(C, 0);
    });
}

bool RealizaProgEncAutomatico(TContextoComandos& C, const TTabelaEdicao<int>& Ramais,
                              const TTabelaEdicao<QString>& Numeros)
{
    // Only rows below the smallest of the three sizes are checked and stored.
    const int n = std::min({Pabx::Tabela, Ramais.Tamanho(), Numeros.Tamanho()});
    // The check stops at the first wholly empty row. An incomplete row before it shows "Dados
    // Incompletos" and returns false before anything is written.
    for (int i = 0; i < n; ++i) {
        const bool ramal = !Ramais.Vazia(i), numero = !Numeros.Vazia(i);
        if (!ramal && !numero)
            break;
        if (LinhaIncompleta({ramal, numero})) {
            Mensagens().inform(QStringLiteral("Dados Incompletos"));
            return false;
        }
    }
    return Tenta("Erro ao realizar programação de enc. automático.", [&] {
        for (int i = 0; i < Pabx::Tabela; ++i) {
            // Rows below n are copied as they stand, empty ones included. From n on, positions get
            // FimFila and an empty number.
            C.Edicao.fwEncARamal[i] = i < n ? quint16(Ramais[i]) : Pabx::FimFila;
            C.Edicao.fsEncANumero[i] = i < n ? Numeros[i] : QString();
        }
        EfeProgEncaminhamentoAutomatico(C, 0);
    });
}

bool RealizaProgCallBack(TContextoComandos& C, const TTabelaEdicao<QString>& Numeros,
                         const TTabelaEdicao<int>& Operadoras, const TTabelaEdicao<QString>& Tipos)
{
    const int n = std::min({Pabx::Tabela, Numeros.Tamanho(), Operadoras.Tamanho(), Tipos.Tamanho()});
    for (int i = 0; i < n; ++i) {
        const bool a = !Numeros.Vazia(i), b = !Operadoras.Vazia(i), t = !Tipos.Vazia(i);
        if (!a && !b && !t)
            break;
        if (LinhaIncompleta({a, b, t})) {
            Mensagens().inform(QStringLiteral("Dados Incompletos"));
            return false;
        }
    }
    return Tenta("Erro ao realizar programação de call back.", [&] {
        for (int i = 0; i < Pabx::Tabela; ++i) {
            const bool tem = i < n;
            C.Edicao.fsCallNumero[i] = tem ? Numeros[i] : QString();
            C.Edicao.fbCallOperadora[i] = tem ? quint8(Operadoras[i]) : quint8(255);
            bool ok = false;
            // The type is parsed from its text: "1" stores 1, while an empty or unreadable text
            // stores 255.
            const int tipo = tem ? Tipos[i].toInt(&ok) : 0;
            C.Edicao.fbCallTipo[i] = tem && ok ? quint8(tipo) : quint8(255);
        }
        EfeProgCallBack(C, 0);
    });
}

bool RealizaProgTransbordo(TContextoComandos& C, quint8 Fila, quint8 Tronco, const TTabelaEdicao<int>& Membros)
{
    return Tenta("Erro ao realizar programação de transbordo.", [&] {
        // Fila values above PorteiroInterface, or Troncos with a trunk index out of range, throw
        // before anything is written.
        if (Fila > FilaTransbordo::PorteiroInterface || (Fila == FilaTransbordo::Troncos && Tronco >= Pabx::Troncos))
            throw VekError(QStringLiteral("Fila de transbordo inválida."));
        TRProgramacoes& e = C.Edicao;
        // The trunk count comes from C.Pabx's record, as FilaGeralEmVigor reads it from the live
        // record, so both look at the same trunks.
        const int troncos = std::min<int>(C.Pabx.Programacoes.fbNumTroncos, Pabx::Troncos);
        // Only the first n positions are written; any later positions keep the working copy's
        // values.
        const int n = std::min(Membros.Tamanho(), Pabx::Transbordos);
        for (int i = 0; i < n; ++i) {
            // Empty entries become FimFila, which ends the queue for Membros.
            const quint16 v = Membros.Vazia(i) ? Pabx::FimFila : quint16(Membros[i]);
            if (Fila == FilaTransbordo::Troncos) {
                e.Troncos[Tronco].fwFila[i] = v;
                continue;
            }
            e.fwFila[i] = v;
            // The general queue's value goes into the same position of each trunk, so
            // FilaGeralEmVigor holds afterwards for those trunks.
            if (Fila == FilaTransbordo::Geral)
                for (int t = 0; t < troncos; ++t)
                    e.Troncos[t].fwFila[i] = v;
        }
        EfeProgTransbordoFila(C, Fila, Tronco, 0);
    });
}

bool RealizaProgAcionamentos(TContextoComandos& C, const TEdicaoAcionamentos& Tabela)
{
    return Tenta("Erro ao realizar programação de acionamentos.", [&] {
        Tabela.Copia(C.Edicao);
        EfeProgAcionamentos(C, 0);
    });
}

QStringList TextosRotasInteligentes(const TRProgramacoes& Edicao)
{
    QStringList t;
    // The order here is the order of RealizaRotasInteligentes's edits, which the dialog relies on.
    for (quint8 v : {Edicao.fbOpPadrao, Edicao.fbOpDDD, Edicao.fbOpDDDReduzido, Edicao.fbOpVC23, Edicao.fbOpDDI,
                     Edicao.fbCdDDD})
        t << QStringLiteral("%1").arg(BcdParaInt(v), 2, 10, QLatin1Char('0'));
    return t;
}

void RealizaRotasInteligentes(TContextoComandos& C, bool Ativa, const QString& OpPadrao, const QString& OpDDD,
                              const QString& OpDDDReduzido, const QString& OpVC23, const QString& OpDDI,
                              const QString& CdDDD)
{
    // An unreadable text, or one outside 0-99, stores 0. An empty edit stores 0, and so does
    // "123".
    const auto bcd = [](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        return ok && v >= 0 && v <= 99 ? IntParaBcd(v) : quint8(0);
    };
    TRProgramacoes& e = C.Edicao;
    // Unlike the table routines, this runs without guard: it stores the values and queues the
    // builder at once.
    e.foAtiva = Ativa ? 1 : 0;
    e.fbOpPadrao = bcd(OpPadrao);
    e.fbOpDDD = bcd(OpDDD);
    e.fbOpDDDReduzido = bcd(OpDDDReduzido);
    e.fbOpVC23 = bcd(OpVC23);
    e.fbOpDDI = bcd(OpDDI);
    e.fbCdDDD = bcd(CdDDD);
    EfeProgRotasInteligentes(C, 0);
}

}
