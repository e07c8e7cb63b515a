/*
 * Sends the PBX's list tables and its smart-route settings from the working copy. Each table
 * builder runs inside Efetua. It queues one clear packet first, then one packet per entry, in
 * order, stopping at the first unused entry. When the web flag is set, it copies the whole table
 * into the live record, including any entries after that stop. Operator codes are stored in BCD
 * and converted with BcdParaInt before they are sent.
 */
#include "pbx/Codificacao.h"
#include "programming/commands/ComandosTabelas.h"

#include "core/util/Util.h"

using namespace Comandos;

namespace {
// This is the shared clear payload for codes 112, 113, 114, 116 and 117. The timed switch table
// uses "**3" instead.
const QString Apaga = QStringLiteral("2");

QString Carrier(quint8 Bcd)
{
    // The decimal text of the value that BcdParaInt returns for the stored byte.
    return QString::number(BcdParaInt(Bcd));
}
}

void EfeProgEncaminhamentoAutomatico(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação encaminhamento automatico.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        const TNumeracao numeracao = C.Numeracao();
        C.Armazena(116, Apaga, QStringLiteral("Enc. Auto. foi Apagado"), Web);
        // The walk stops at the first entry with an empty number or an end-mark extension.
        for (int k = 0; k < Pabx::Tabela && !e.fsEncANumero[k].isEmpty() && e.fwEncARamal[k] != Pabx::FimFila; ++k) {
            const QString numero = e.fsEncANumero[k];
            // The payload is "1", then the extension's fixed number, then the dialled number, with
            // no separators.
            C.Armazena(116, QStringLiteral("1") + numeracao.RamalFixo(e.fwEncARamal[k]) + numero,
                       QStringLiteral("Enc. Auto. foi alterado para: ") + numeracao.RamalFlexivel(e.fwEncARamal[k]) +
                           QStringLiteral(" - ") + numero,
                       Web);
        }
        if (Web) {
            C.Vivo().fsEncANumero = e.fsEncANumero;
            C.Vivo().fwEncARamal = e.fwEncARamal;
        }
    });
}

void EfeProgCallBack(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação call back.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        C.Armazena(117, Apaga, QStringLiteral("Call Back foi Apagado"), Web);
        // An entry ends the list if its number is empty or if its operator or type holds 255.
        for (int k = 0; k < Pabx::Tabela && !e.fsCallNumero[k].isEmpty() && e.fbCallOperadora[k] != 255 &&
                        e.fbCallTipo[k] != 255;
             ++k) {
            const QString tipo = QString::number(e.fbCallTipo[k]);
            const QString operadora = Carrier(e.fbCallOperadora[k]);
            const QString numero = e.fsCallNumero[k];
            C.Armazena(117, QStringLiteral("1") + tipo + operadora + numero,
                       QStringLiteral("Call Back foi alterado para: ") + tipo + QStringLiteral(" - ") + operadora +
                           QStringLiteral(" - ") + numero,
                       Web);
        }
        if (Web) {
            C.Vivo().fbCallTipo = e.fbCallTipo;
            C.Vivo().fbCallOperadora = e.fbCallOperadora;
            C.Vivo().fsCallNumero = e.fsCallNumero;
        }
    });
}

void EfeProgAcionamentos(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação acionamentos.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        C.Armazena(118, QStringLiteral("**3"), QStringLiteral("Acionamentos foi Apagado"), Web);
        for (int k = 0; k < Pabx::Acionamentos && e.Acionamentos[k].fbTipo != 255; ++k) {
            const TRAcionamento& a = e.Acionamentos[k];
            // The payload is the entry position, hour, minute and type. Type 2 (timed) also
            // appends its duration. Types 0 and 1 carry no duration, and any other type gets no
            // mode text.
            QString p = D2(k + 1) + D2(a.fbHora) + D2(a.fbMinuto) + QString::number(a.fbTipo);
            QString modo;
            switch (a.fbTipo) {
            case 0: modo = QStringLiteral(" - desligado"); break;
            case 1: modo = QStringLiteral(" - ligado"); break;
            case 2:
                p += D2(a.fbTempo);
                modo = QStringLiteral(" - tempo ") + D2(a.fbTempo) + QStringLiteral(" seg");
                break;
            default: break;
            }
            C.Armazena(118, p,
                       QStringLiteral("Acionamento foi alterado para: ") + D2(k + 1) + QStringLiteral(" - ") +
                           D2(a.fbHora) + QStringLiteral(":") + D2(a.fbMinuto) + modo,
                       Web);
        }
        if (Web)
            C.Vivo().Acionamentos = e.Acionamentos;
    });
}

void EfeProgBloqueioOperadoras(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação bloqueio de operadoras.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        C.Armazena(113, Apaga, QStringLiteral("Operadoras Bloqueadas foi Cancelado"), Web);
        // A 255 operator byte marks the end of the blocked list.
        for (int k = 0; k < Pabx::Tabela && e.fbOperadoraBloqueada[k] != 255; ++k) {
            const QString operadora = Carrier(e.fbOperadoraBloqueada[k]);
            C.Armazena(113, QStringLiteral("1") + operadora,
                       QStringLiteral("Operadora Bloqueada foi alterado para: ") + operadora, Web);
        }
        if (Web)
            C.Vivo().fbOperadoraBloqueada = e.fbOperadoraBloqueada;
    });
}

void EfeProgNumerosEspeciais(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação de números especiais.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        C.Armazena(114, Apaga, QStringLiteral("Números Especiais foi Cancelado"), Web);
        for (int k = 0; k < Pabx::Tabela && !e.fsNumerosEspeciais[k].isEmpty(); ++k) {
            // Each special number is cut to its first 20 characters before being sent and logged.
            const QString numero = e.fsNumerosEspeciais[k].texto().left(20);
            C.Armazena(114, QStringLiteral("1") + numero, QStringLiteral("Número Especial foi alterado para: ") + numero,
                       Web);
        }
        if (Web)
            C.Vivo().fsNumerosEspeciais = e.fsNumerosEspeciais;
    });
}

void EfeProgBloqueioPrefixos(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação bloqueio de prefixos.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        C.Armazena(112, Apaga, QStringLiteral("Prefixos foi Cancelado"), Web);
        // The prefix is sent as stored, after "1", and the first empty prefix ends the table.
        for (int k = 0; k < Pabx::Tabela && !e.fsPrefixos[k].isEmpty(); ++k) {
            const QString prefixo = e.fsPrefixos[k];
            C.Armazena(112, QStringLiteral("1") + prefixo, QStringLiteral("Prefixos foi alterado para: ") + prefixo, Web);
        }
        if (Web)
            C.Vivo().fsPrefixos = e.fsPrefixos;
    });
}

namespace {
// Both route builders copy every route field, so activating alone still commits any pending
// operator edits to the live record.
void CopiaRotas(TRProgramacoes& v, const TRProgramacoes& e)
{
    v.foAtiva = e.foAtiva;
    v.fbOpPadrao = e.fbOpPadrao;
    v.fbOpDDD = e.fbOpDDD;
    v.fbOpDDDReduzido = e.fbOpDDDReduzido;
    v.fbOpVC23 = e.fbOpVC23;
    v.fbOpDDI = e.fbOpDDI;
    v.fbCdDDD = e.fbCdDDD;
}

void Ativacao(TContextoComandos& C, quint8 Web)
{
    const bool ativa = C.Edicao.foAtiva != 0;
    // The payload is "301" to turn the smart routes on and "300" to turn them off, both under code
    // 153.
    C.Armazena(153, ativa ? QStringLiteral("301") : QStringLiteral("300"),
               QStringLiteral("Rotas Intelegentes foi alterado para: ") + Ativado(ativa), Web);
}
}

void EfeProgAtivacaoRotasInteligentes(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação ativação rotas inteligentes.") + SufixoErro, [&] {
        Ativacao(C, Web);
        if (Web)
            CopiaRotas(C.Vivo(), C.Edicao);
    });
}

// Queues the activation packet and then six code-144 packets. Items 00 to 04 carry the operators
// and item 06 carries the area code, while item 05 is never sent. Each value is converted from BCD
// before it is sent.
void EfeProgRotasInteligentes(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação rotas inteligentes.") + SufixoErro, [&] {
        const TRProgramacoes& e = C.Edicao;
        Ativacao(C, Web);
        const struct {
            const char* item;
            quint8 valor;
            const char* texto;
        } rotas[] = {
            {"00", e.fbOpPadrao, "Rotas Inteligentes, Operadora Padrão foi alterada para: "},
            {"01", e.fbOpDDD, "Rotas Inteligentes, Operadora DDD foi alterada para: "},
            {"02", e.fbOpDDDReduzido, "Rotas Inteligentes, Operadora DDD (horário reduzido) foi alterada para: "},
            {"03", e.fbOpVC23, "Rotas Inteligentes, Operadora VC2,VC3 foi alterada para: "},
            {"04", e.fbOpDDI, "Rotas Inteligentes, Operadora DDI foi alterada para: "},
            {"06", e.fbCdDDD, "Rotas Inteligentes, Código DDD foi alterada para: "},
        };
        for (const auto& r : rotas) {
            const QString valor = D2(BcdParaInt(r.valor));
            C.Armazena(144, QString::fromLatin1(r.item) + valor, QString::fromUtf8(r.texto) + valor, Web);
        }
        if (Web)
            CopiaRotas(C.Vivo(), e);
    });
}
