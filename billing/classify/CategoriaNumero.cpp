/*
 * Classifies a dial string by its leading digits, checking special prefixes first, and reads the
 * carrier and area code as two-digit fields. A non-numeric field raises VekError inside, which
 * CategoriaNumero turns into the empty category.
 */
#include "billing/classify/CategoriaNumero.h"
#include "billing/ArquivoTexto.h"
#include "billing/PrefixosEspeciais.h"
#include "calls/Chamada.h"
#include "platform/VekError.h"

bool EhNumeroEspecial(const QString& numero)
{
    // The first matching prefix wins; an empty prefix matches every number.
    for (const QString& prefixo : PrefixosEspeciais)
        if (numero.startsWith(prefixo))
            return true;
    return false;
}

namespace {
quint8 Numero2(QStringView texto)
{
    int valor;
    if (!ArquivoTexto::ParaInteiro(texto, valor))
        throw VekError(QStringLiteral("'%1' não é um número.").arg(texto.toString()));
    return quint8(valor);
}

bool Celular(QChar digito)
{
    return digito >= QLatin1Char('6') && digito <= QLatin1Char('9');
}
}

quint8 CategoriaNumero(const QString& numero, quint8& operadora, quint8& ddd)
{
    try {
        if (numero.isEmpty())
            return CategoriaNenhuma;
        if (EhNumeroEspecial(numero)) {
            operadora = 0;
            return CategoriaOutra;
        }
        if (numero.startsWith(QLatin1String("00"))) {
            const QStringView codigo = QStringView(numero).mid(2, 2);
            // A number that ends before this field keeps the caller's operadora. For
            // "0211199998888", the carrier is 21, the area is 11, and the subscriber starts with
            // 9, so the call is mobile.
            if (!codigo.isEmpty())
                operadora = Numero2(codigo);
            return CategoriaDDI;
        }
        if (numero.startsWith(QLatin1Char('0'))) {
            const QStringView codigo = QStringView(numero).mid(1, 2);
            if (!codigo.isEmpty())
                operadora = Numero2(codigo);
            const QStringView area = QStringView(numero).mid(3, 2);
            if (!area.isEmpty())
                ddd = Numero2(area);
            const QStringView assinante = QStringView(numero).mid(5);
            return !assinante.isEmpty() && Celular(assinante.front()) ? CategoriaCelular : CategoriaDDD;
        }
        if (Celular(numero.front())) {
            operadora = 0;
            ddd = 0;
            // "90" is checked only among mobile-looking numbers, so "9012…" is collect.
            return numero.startsWith(QLatin1String("90")) ? CategoriaACobrar : CategoriaCelular;
        }
        // A local number leaves ddd as the caller passed it.
        operadora = 0;
        return CategoriaLocal;
    } catch (const VekError&) {
        return CategoriaNenhuma;
    }
}
