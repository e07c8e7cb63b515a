/*
 * Reads one CONTATOS row into a TContato, then matches and dials its five phones. LeRegistro reads
 * each column by name through texto, which strips trailing spaces and cuts the text to the field's
 * width. It builds each phone's column names from a prefix and the suffix at the same index.
 * CasaTelefone decides a single match, and LocalizaTelefoneContato applies it to the phones in
 * index order.
 */
#include "contactlist/Contato.h"
#include "core/util/Util.h"
#include "core/db/XQuery.h"

// The order must follow the phone index enum, since LeRegistro pairs suffix i with Telefones[i] to
// build names such as "TEL_CELULAR" for index 3.
const std::array<const char*, QuantidadeTelefones> SufixosTelefones = {
    "PRINCIPAL", "COMERCIAL", "FAX", "CELULAR", "RESIDENCIAL",
};

namespace {
// CHAR(n) columns come back padded on PostgreSQL; the cache keeps the text itself.
QString texto(const TXQuery& q, const QString& nome, int maximo = -1)
{
    QString s = q.field(nome).asString();
    // Only trailing spaces go, so leading spaces and inner blanks stay part of the value.
    while (s.endsWith(u' '))
        s.chop(1);
    // The cut comes after the strip: "ABCD  " with maximo 3 becomes "ABC".
    return maximo >= 0 ? s.left(maximo) : s;
}
}

void TContato::LeRegistro(const TXQuery& q)
{
    CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    NOME = texto(q, QStringLiteral("NOME"));
    CNPJ = CpfCnpjParaNumero(texto(q, QStringLiteral("CNPJ")));
    PLACA = texto(q, QStringLiteral("PLACA"));
    RAMAL_ACESSO = q.field(QStringLiteral("RAMAL_ACESSO")).asInteger(); // 0 when null
    for (int i = 0; i < QuantidadeTelefones; ++i) {
        const QString sufixo = QString::fromLatin1(SufixosTelefones[size_t(i)]);
        TRTelefoneContato& t = Telefones[size_t(i)];
        t.Operadora = texto(q, QStringLiteral("OPE_") + sufixo, 3);
        t.DDD = texto(q, QStringLiteral("DDD_") + sufixo, 3);
        t.Numero = texto(q, QStringLiteral("TEL_") + sufixo, 19);
    }
    const TXField dono = q.field(QStringLiteral("USUARIO_DONO"));
    // A null owner maps to -1, the same value as a contact that was never read.
    USUARIO_DONO = dono.isNull() ? -1 : dono.asInteger();
    TIPO_CONTATO = q.field(QStringLiteral("TIPO_CONTATO")).asBoolean();
    const TXField encTipo = q.field(QStringLiteral("ENC_TIPO"));
    const TXField encPara = q.field(QStringLiteral("ENC_PARA"));
    // ENC_PARA is written only when ENC_TIPO is non-null and nonzero and ENC_PARA is non-null;
    // otherwise the field keeps the value it already held.
    if (!encTipo.isNull() && encTipo.asInteger() != 0 && !encPara.isNull())
        ENC_PARA = quint16(encPara.asInteger());
}

QString TextoDiscagem(const TRTelefoneContato& telefone, int limite)
{
    // Example: Operadora "21", DDD "11", Numero "5551234" gives "0" + "21" + "11" + "5551234" =
    // "021115551234". With Operadora "" or "2", only "5551234" is dialled.
    const QString texto = telefone.Operadora.size() < 2
        ? telefone.Numero
        : QStringLiteral("0") + telefone.Operadora + telefone.DDD + telefone.Numero;
    return limite < 0 ? texto : texto.left(limite);
}

CasamentoTelefone CasaTelefone(const TRTelefoneContato& telefone, const QString& procurado)
{
    // A phone without a number would match any caller that holds its area code.
    if (telefone.Numero.isEmpty() || procurado.isEmpty())
        return CasamentoTelefone::Nenhum;
    // Example: DDD "11", Numero "5551234" and procurado "021115551234" is longer and holds
    // "115551234", so the answer is Contencao. A procurado of equal length must match exactly, and
    // a shorter one never matches.
    if (procurado.size() > telefone.Numero.size())
        return procurado.contains(telefone.DDD + telefone.Numero) ? CasamentoTelefone::Contencao
                                                                  : CasamentoTelefone::Nenhum;
    return telefone.Numero == procurado ? CasamentoTelefone::Igualdade : CasamentoTelefone::Nenhum;
}

bool LocalizaTelefoneContato(const TContato* contato, const QString& numero, int& indice)
{
    if (!contato)
        return false;
    for (int i = 0; i < QuantidadeTelefones; ++i) {
        // The first matching phone wins, in index order. indice is written only when the answer is
        // true.
        if (CasaTelefone(contato->Telefones[size_t(i)], numero) != CasamentoTelefone::Nenhum) {
            indice = i;
            return true;
        }
    }
    return false;
}

TRTelefoneContato PegaTelefoneContato(const TContato* contato, int indice)
{
    if (!contato || indice < 0 || indice >= QuantidadeTelefones)
        return {};
    return contato->Telefones[size_t(indice)];
}
