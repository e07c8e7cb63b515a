/*
 * Builds the display texts of the event lists' extension, authoriser and number columns from the
 * PBX programming's tags and extensions, the contact list and the user list, falling back to the
 * raw number or text. NomeRamalEvento and NomeUsuarioEvento look names up only when Vek exists and
 * ExibirNomesAg is on; otherwise they show numbers or codes.
 */
#include "records/events/NomesEventos.h"
#include "contactlist/ListaContatos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"

#include <exception>

namespace {
bool nomesLigados()
{
    return Vek && Vek->ConfEventos.ExibirNomesAg;
}

bool soDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

QString NomeTagEvento(const QString& Ramal, const QString& Tag)
{
    if (!Vek)
        return {};
    const auto& tags = Vek->Pabx.Programacoes.Tags;
    // Only the first 1000 tag entries are searched.
    const int n = std::min<int>(int(tags.size()), 1000);
    bool ok = false;
    // A tag other than empty or "0" is matched by tag alone; with no match the result is empty and
    // the apartment is not tried.
    if (!Tag.isEmpty() && Tag != u'0') {
        const qint32 tag = Tag.toInt(&ok);
        if (ok)
            for (int i = 0; i < n; ++i)
                if (!tags[size_t(i)].Nome.isEmpty() && tags[size_t(i)].Tag == tag)
                    return tags[size_t(i)].Nome;
        return {};
    }
    if (!Ramal.isEmpty()) {
        const qint32 apto = Ramal.toInt(&ok);
        if (ok)
            for (int i = 0; i < n; ++i)
                if (!tags[size_t(i)].Nome.isEmpty() && tags[size_t(i)].Apto == apto)
                    return tags[size_t(i)].Nome;
    }
    return {};
}

QString NomeRamalEvento(quint16 Indice, const QString& Texto, const QString& Tag)
{
    try {
        const bool temTag = !Tag.isEmpty() && Tag != u'0';
        // Indice 0xFFFF means no extension; a tag alone still takes this path.
        if (Indice != 0xFFFF || temTag) {
            if (Texto == QStringLiteral("Interface"))
                return Indice == 255 ? QString() : QStringLiteral("%1").arg(Indice, 2, 10, QLatin1Char('0'));
            // Empty for no extension and for one the model does not number.
            const QString numero = RamalFlexivel(Indice);
            QString t;
            if (nomesLigados()) {
                t = NomeTagEvento(numero, Tag);
                // Falls back to the extension's description, only for a valid index below
                // Pabx::Ramais.
                if (t.isEmpty() && Indice != 0xFFFF && RamalValido(Indice) && Vek && Indice < Pabx::Ramais)
                    t = Vek->Pabx.Programacoes.Ramais[Indice].fsDescricao;
            }
            if (t.isEmpty())
                t = numero;
            // A tag read without a usable extension reads "/tag".
            if (temTag && t == numero)
                t += QStringLiteral("/") + Tag;
            return t;
        }
        if (!Texto.isEmpty()) {
            // All-digit text is looked up as a contact's access code; otherwise the text is shown
            // as it is.
            if (soDigitos(Texto) && nomesLigados())
                if (const TContato* c = ListaContatos().LocalizaContatoAcesso(Texto))
                    return c->NOME;
            return Texto;
        }
        return {};
    } catch (...) {
        // Any failure is rethrown with the event table's message in front.
        rethrowWith(QStringLiteral("Erro ao atualizar o nome do ramal da tabela de eventos.\r\nErro: "));
    }
}

QString NomeUsuarioEvento(const QString& Texto)
{
    // Text that is empty or not all digits gives an empty result, even with names off.
    if (!soDigitos(Texto))
        return {};
    if (nomesLigados() && ListaUsuarios) {
        bool ok = false;
        const int codigo = Texto.toInt(&ok);
        if (ok)
            if (const TUsuario* u = ListaUsuarios->LocalizaCodigo(codigo))
                return u->Nome;
    }
    return Texto;
}
