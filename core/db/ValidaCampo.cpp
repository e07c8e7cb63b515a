/*
 * Checks and normalises the text of typed fields. ValidaCampo chooses a rule by Tipo, parses with
 * the private helpers inteiro, data and hora, and builds Mensagem when it refuses. LeDataCampo and
 * LeHoraCampo reuse it to turn text into a QDate or QTime, and ValidaCampoMsg shows the refusal.
 * Type 4 depends on the converter installed through DefineConversorRamal, kept in a function-local
 * static shared by all calls.
 */
#include "core/db/ValidaCampo.h"
#include "core/db/DataHoraCampo.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QDate>
#include <QTime>

namespace {

std::function<int(const QString&)>& conversorRamal()
{
    // Empty until DefineConversorRamal stores one.
    static std::function<int(const QString&)> conversor;
    return conversor;
}

bool soDigitos(const QString& s)
{
    // An empty string passes; every caller rejects emptiness itself first.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A whole number as the integer conversion takes it: optional sign, digits,
// within 32 bits.
bool inteiro(const QString& s, qint64& valor)
{
    const QString t = s.trimmed();
    // A lone "-" or "+" fails the size test below.
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (t.size() <= i || !soDigitos(t.mid(i)))
        return false;
    bool ok = false;
    valor = t.toLongLong(&ok);
    // " 12 " gives 12; "2147483648" parses as a 64-bit value but is refused as outside 32 bits.
    return ok && valor >= -2147483648LL && valor <= 2147483647LL;
}

// The day-first short date (dd/MM/yyyy). Two-digit years fall within the
// 50 years before or after today.
bool data(const QString& s, QDate& d)
{
    const QStringList partes = s.trimmed().split(u'/');
    // With two parts the year is the current one.
    if (partes.size() < 2 || partes.size() > 3)
        return false;
    for (const QString& p : partes)
        if (p.isEmpty() || p.size() > 4 || !soDigitos(p))
            return false;
    const int dia = partes[0].toInt();
    const int mes = partes[1].toInt();
    const int hoje = Clock::today().year();
    int ano = hoje;
    if (partes.size() == 3) {
        ano = partes[2].toInt();
        // A three- or four-digit year is taken as written, so "0095" means year 95.
        if (partes[2].size() <= 2) {
            // The window starts 50 years back, rounded down to its hundred. With a current year of
            // 2040, seculo is 1990 and the base is 1900: "95" gives 1995, while "85" gives 1985 <
            // 1990 and becomes 2085.
            const int seculo = hoje - 50;
            ano += seculo / 100 * 100;
            if (ano < seculo)
                ano += 100;
        }
    }
    if (partes[0].size() > 2 || partes[1].size() > 2)
        return false;
    // An impossible day such as 31/02 makes the QDate invalid.
    d = QDate(ano, mes, dia);
    return d.isValid();
}

// h:m or h:m:s, each part one or two digits, within a day.
bool hora(const QString& s, QTime& t)
{
    const QStringList partes = s.trimmed().split(u':');
    if (partes.size() < 2 || partes.size() > 3)
        return false;
    for (const QString& p : partes)
        if (p.isEmpty() || p.size() > 2 || !soDigitos(p))
            return false;
    // Out-of-range parts such as "24:00" or "10:60" give an invalid QTime.
    t = QTime(partes[0].toInt(), partes[1].toInt(), partes.size() == 3 ? partes[2].toInt() : 0);
    return t.isValid();
}

} // namespace

QDate LeDataCampo(const QString& Texto)
{
    QString mensagem, valor = Texto.trimmed();
    QDate d;
    // Running ValidaCampo first writes the slashed form of "ddMMyy" input back into valor before
    // parsing; Limite 0 lets the zero day through.
    if (valor.isEmpty() || !ValidaCampo(QString(), mensagem, valor, 1, 0, false) || !data(valor, d))
        return {};
    return d;
}

QTime LeHoraCampo(const QString& Texto)
{
    QString mensagem, valor = Texto.trimmed();
    QTime t;
    if (valor.isEmpty() || !ValidaCampo(QString(), mensagem, valor, 2, 0, false) || !hora(valor, t))
        return {};
    return t;
}

void DefineConversorRamal(std::function<int(const QString&)> RamalFisico)
{
    conversorRamal() = std::move(RamalFisico);
}

bool ValidaCampo(const QString& Nome, QString& Mensagem, QString& Valor, int Tipo, int Limite, bool PermiteVazio)
{
    // The Le functions pass an empty Nome and discard the message.
    const QString inicio = QStringLiteral("O valor do campo ") + Nome;
    auto recusa = [&](const QString& motivo) {
        Mensagem = inicio + motivo;
        return false;
    };

    // Valor is not trimmed here, so a value of only spaces is not empty and goes on to the type
    // checks.
    if (Valor.isEmpty())
        return PermiteVazio ? true : recusa(QStringLiteral(" não pode ser vazio."));

    switch (Tipo) {
    case 0: {
        qint64 n = 0;
        if (!inteiro(Valor, n))
            return recusa(QStringLiteral(" não é um número inteiro válido"));
        // Any negative Limite sets no bound at all.
        if (Limite == 0 && n < 0)
            return recusa(QStringLiteral(" não pode ser negativo."));
        if (Limite == 1) {
            if (n < 0)
                return recusa(QStringLiteral(" não pode ser negativo."));
            if (n == 0)
                return recusa(QStringLiteral(" não pode ser nulo."));
        }
        // Only an upper bound: n equal to Limite passes, and negatives pass.
        if (Limite > 1 && n > Limite)
            return recusa(QStringLiteral(" tem que ser menor que ") + QString::number(Limite) + u'.');
        return true;
    }
    case 1: {
        QString texto = Valor;
        if (!texto.contains(u'/')) {
            // Only text with no slash and exactly 6 or 8 characters is rewritten: "010224" becomes
            // "01/02/24".
            if (texto.size() == 6)
                texto = texto.left(2) + u'/' + texto.mid(2, 2) + u'/' + texto.mid(4, 2);
            else if (texto.size() == 8)
                texto = texto.left(2) + u'/' + texto.mid(2, 2) + u'/' + texto.mid(4, 4);
        }
        QDate d;
        if (!data(texto, d))
            return recusa(QStringLiteral(" não é uma data válida."));
        // Day zero of the date arithmetic the values come from.
        if (d == QDate(1899, 12, 30) && Limite > 0)
            return recusa(QStringLiteral(" não pode ser nulo."));
        // The written-back form keeps the year as typed; it is not expanded to four digits.
        Valor = texto;
        return true;
    }
    case 2: {
        QString texto = Valor;
        // "0930" becomes "09:30:00" and "093015" becomes "09:30:15"; other lengths are parsed as
        // given.
        if (texto.size() == 4)
            texto = texto.left(2) + u':' + texto.mid(2, 2) + QStringLiteral(":00");
        else if (texto.size() == 6)
            texto = texto.left(2) + u':' + texto.mid(2, 2) + u':' + texto.mid(4, 2);
        QTime t;
        if (!hora(texto, t))
            return recusa(QStringLiteral(" não é uma hora válida."));
        // Midnight is refused only when Limite > 0.
        if (t == QTime(0, 0) && Limite > 0)
            return recusa(QStringLiteral(" não pode ser nulo."));
        Valor = texto;
        return true;
    }
    case 4: {
        const auto& conversor = conversorRamal();
        int indice = -1;
        // A VekError or std::exception from the converter refuses the value; any other exception
        // type propagates to the caller.
        try {
            if (!conversor)
                throw VekError(QStringLiteral("Numeração de ramais indisponível."));
            indice = conversor(Valor);
        } catch (const VekError&) {
            return recusa(QStringLiteral(" não é uma ramal/grupo válido."));
        } catch (const std::exception&) {
            return recusa(QStringLiteral(" não é uma ramal/grupo válido."));
        }
        // -1 is the converter's answer for a number it does not know.
        if (indice == -1)
            return recusa(QStringLiteral(" não é um ramal/grupo válido."));
        return true;
    }
    case 5:
        if (!soDigitos(Valor))
            return recusa(QStringLiteral(" não é um número válido."));
        // The minimum length applies only when the value may not be empty.
        if (Limite > 0 && !PermiteVazio && Valor.size() < Limite)
            return recusa(QStringLiteral(" deve ter ") + QString::number(Limite) + QStringLiteral(" caracteres ou mais."));
        return true;
    case 6:
        // Longer than four digits never fits the field it goes to, even
        // where a shorter or empty value is allowed.
        if ((!PermiteVazio && Valor.size() != 4) || Valor.size() > 4)
            return recusa(QStringLiteral(" deve ter 4 caracteres."));
        if (!soDigitos(Valor))
            return recusa(QStringLiteral(" não é um número válido."));
        return true;
    default:
        // Tipo 3, 7 and above, and negative Tipo values accept any non-empty text.
        return true;
    }
}

bool ValidaCampoMsg(const QString& Nome, QString& Valor, int Tipo, int Limite, bool PermiteVazio)
{
    QString mensagem;
    const bool aceito = ValidaCampo(Nome, mensagem, Valor, Tipo, Limite, PermiteVazio);
    // Mensagem starts empty and ValidaCampo fills it only on refusal, so an error box appears only
    // then.
    if (!mensagem.isEmpty())
        Mensagens().error(mensagem);
    return aceito;
}
