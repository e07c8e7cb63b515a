/*
 * Backs five one-column list dialogs with a single class. The kind chosen at construction decides
 * which table holds the rows: the integer table for group members, the overflow queue and blocked
 * carriers, or the text table for special numbers and prefixes. The kind also sets the row count,
 * the empty-row value and what Adiciona accepts. Each static builder loads its rows from the
 * working copy, TextoLinha renders a row, and Realiza passes the table to the matching writer.
 */
#include "pbx/Codificacao.h"
#include "programming/extcommands/EdicaoLista.h"

#include "core/util/Util.h"
#include "platform/Messages.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ContextoComandos.h"
#include "pbx/Numeracao.h"

#include <algorithm>

bool SoDigitos(const QString& Texto, bool Asterisco)
{
    // An empty text never counts as digits-only. With Asterisco set, '*' is accepted alongside
    // digits.
    return !Texto.isEmpty() && std::all_of(Texto.begin(), Texto.end(), [&](QChar c) {
        return EhDigito(c) || (Asterisco && c == QLatin1Char('*'));
    });
}

namespace {
// Row count per kind: groups and overflow queues follow the PBX's own limits, and the other kinds
// use the full table size.
int Linhas(TEdicaoLista::Tipo Qual, const TRPabx& Vivo)
{
    switch (Qual) {
    case TEdicaoLista::Tipo::Grupo: return Vivo.fbNumMaxRamaisGrupos;
    case TEdicaoLista::Tipo::Transbordo: return Vivo.fbNumMaxTransbordos;
    default: return Pabx::Tabela;
    }
}

// The value an unused row holds in the integer table, per kind.
int Vazio(TEdicaoLista::Tipo Qual)
{
    switch (Qual) {
    case TEdicaoLista::Tipo::Grupo: return -1;
    case TEdicaoLista::Tipo::Transbordo: return Pabx::FimFila;
    default: return 255;
    }
}
}

TEdicaoLista::TEdicaoLista(Tipo Qual, const TRPabx& Vivo, const TRProgramacoes& Edicao)
    : tipo_(Qual), pabx_(Vivo), edicao_(Edicao),
      indices_(UsaTextos() ? 0 : ::Linhas(Qual, Vivo), Vazio(Qual)),
      textos_(UsaTextos() ? ::Linhas(Qual, Vivo) : 0, QString())
{
}

TEdicaoLista TEdicaoLista::Grupo(const TRPabx& Vivo, const TRProgramacoes& Edicao, quint8 Grupo)
{
    TEdicaoLista l(Tipo::Grupo, Vivo, Edicao);
    l.grupo_ = Grupo;
    // A group number out of range yields an empty list that still records grupo_ for Realiza.
    if (Grupo >= Pabx::Grupos)
        return l;
    const TRGrupo& g = Edicao.Grupos[Grupo];
    // The member count is fbTamanho capped at MembrosGrupo, and the first Pabx::Nenhum ends the
    // list earlier.
    const int n = std::min<int>(g.fbTamanho, Pabx::MembrosGrupo);
    for (int k = 0; k < n && g.fwRamal[k] != Pabx::Nenhum; ++k)
        l.indices_.Adiciona(g.fwRamal[k]);
    return l;
}

TEdicaoLista TEdicaoLista::Transbordo(const TRPabx& Vivo, const TRProgramacoes& Edicao, quint8 Fila, quint8 Tronco)
{
    TEdicaoLista l(Tipo::Transbordo, Vivo, Edicao);
    l.fila_ = Fila;
    l.tronco_ = Tronco;
    for (quint16 v : FilaTransbordoExibida(Vivo, Edicao, Fila, Tronco))
        l.indices_.Adiciona(v);
    return l;
}

TEdicaoLista TEdicaoLista::Operadoras(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    TEdicaoLista l(Tipo::Operadoras, Vivo, Edicao);
    for (quint8 v : Edicao.fbOperadoraBloqueada) {
        // A 0 or 255 ends the blocked-carrier list.
        if (v == 0 || v == 255)
            break;
        l.indices_.Adiciona(v);
    }
    return l;
}

TEdicaoLista TEdicaoLista::NumerosEspeciais(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    return DeTextos(Tipo::NumerosEspeciais, Vivo, Edicao, Edicao.fsNumerosEspeciais);
}

TEdicaoLista TEdicaoLista::Prefixos(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    return DeTextos(Tipo::Prefixos, Vivo, Edicao, Edicao.fsPrefixos);
}

TEdicaoLista TEdicaoLista::DeTextos(Tipo Qual, const TRPabx& Vivo, const TRProgramacoes& Edicao,
                                    const std::array<ShortString<22>, Pabx::Tabela>& Tabela)
{
    TEdicaoLista l(Qual, Vivo, Edicao);
    for (const auto& v : Tabela) {
        if (v.isEmpty())
            break;
        l.textos_.Adiciona(v);
    }
    return l;
}

int TEdicaoLista::Linhas() const
{
    return UsaTextos() ? textos_.Tamanho() : indices_.Tamanho();
}

int TEdicaoLista::TamanhoTexto() const
{
    switch (tipo_) {
    case Tipo::Grupo:
    case Tipo::Transbordo: return pabx_.fbNumMaxDigitos;
    case Tipo::Operadoras: return 2;
    default: return 19;
    }
}

QString TEdicaoLista::TextoLinha(int Linha) const
{
    if (Linha < 0 || Linha >= Linhas())
        return {};
    const QString numero = Comandos::D2(Linha + 1) + QStringLiteral(" - ");
    if (UsaTextos())
        return textos_.Vazia(Linha) ? QString() : numero + textos_[Linha];
    if (indices_.Vazia(Linha))
        return {};
    if (tipo_ == Tipo::Operadoras)
        return numero + NomeOperadora(quint8(indices_[Linha]));
    return numero + TNumeracao(pabx_, edicao_).RamalFlexivel(quint16(indices_[Linha]));
}

TEdicaoLista::Resultado TEdicaoLista::Adiciona(const QString& Texto)
{
    if (Texto.isEmpty())
        return {};
    const TNumeracao num(pabx_, edicao_);
    // Every entry that reaches a table clears the edit box; the returned row is whatever that
    // table's Adiciona gives.
    const auto naLista = [](auto& tabela, const auto& valor) { return Resultado{tabela.Adiciona(valor), true}; };
    switch (tipo_) {
    case Tipo::Grupo: {
        const quint16 indice = num.RamalFisico(Texto);
        // An invalid member clears the text and takes no row, but a duplicate keeps the text. The
        // overflow queue below accepts duplicates.
        if (!SoDigitos(Texto, true) || !num.RamalValido(indice))
            return {-1, true};
        if (indices_.Contem(indice))
            return {};
        return naLista(indices_, int(indice));
    }
    case Tipo::Transbordo: {
        if (!SoDigitos(Texto))
            return {-1, true};
        const quint16 indice = num.RamalFisico(Texto);
        if (!num.RamalValido(indice) && !num.GrupoValido(Texto))
            return {-1, true};
        return naLista(indices_, int(indice));
    }
    case Tipo::Operadoras: {
        // A carrier code must be exactly two characters, else the box is cleared. It must also be
        // digits from 10 to 89, else the text stays. It is stored in BCD and refused if already
        // listed.
        if (Texto.size() != 2)
            return {-1, true};
        const int codigo = Texto.toInt();
        if (!SoDigitos(Texto) || codigo < 10 || codigo > 89)
            return {};
        const int bcd = IntParaBcd(codigo);
        if (indices_.Contem(bcd))
            return {};
        return naLista(indices_, bcd);
    }
    case Tipo::NumerosEspeciais:
    case Tipo::Prefixos: {
        // Prefixes may be a single digit, while special numbers need at least 3. Both are capped
        // at 19 digits, and a refused entry keeps the text.
        const int minimo = tipo_ == Tipo::Prefixos ? 1 : 3;
        if (!SoDigitos(Texto) || Texto.size() < minimo || Texto.size() > 19 || textos_.Contem(Texto))
            return {};
        return naLista(textos_, Texto);
    }
    }
    return {};
}

void TEdicaoLista::Remove(int Linha)
{
    if (UsaTextos())
        textos_.Remove(Linha);
    else
        indices_.Remove(Linha);
}

bool TEdicaoLista::Realiza(TContextoComandos& C) const
{
    switch (tipo_) {
    case Tipo::Grupo:
        // Only the group dialog reports a failed write itself and stays open. The other kinds
        // return true whatever their writer did.
        if (RealizaTabelas::RealizaProgGrupo(C, grupo_, indices_))
            return true;
        Mensagens().error(QStringLiteral("Dados incorretos."));
        return false;
    case Tipo::Transbordo: RealizaTabelas::RealizaProgTransbordo(C, fila_, tronco_, indices_); break;
    case Tipo::Operadoras: RealizaTabelas::RealizaProgOperadoras(C, indices_); break;
    case Tipo::NumerosEspeciais: RealizaTabelas::RealizaProgNumEsp(C, textos_); break;
    case Tipo::Prefixos: RealizaTabelas::RealizaProgPrefixos(C, textos_); break;
    }
    return true;
}
