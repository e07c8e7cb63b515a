#pragma once
// Reading and writing the values of one settings key, value by value: the
// same list of values serves both (a template over the operation), and a
// value that cannot be read never costs the others.
#include "core/state/FaixaConfiguracao.h"
#include "platform/Registry.h"
#include "platform/VekError.h"

#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <type_traits>
#include <utility>

// A value that cannot be read keeps its default, is named in the trace and
// in the message of the load, and the load goes on with the rest. A value
// present but unreadable is remembered with the default it kept, so that a
// save leaves the stored one alone until the field is changed.
struct LeituraFalha {
    QStringList mensagens;
    QHash<QString, QVariant>& naoLidos;
};

inline QString IdValorConfiguracao(const QString& chave, const QString& nome)
{
    return (chave + QLatin1Char('\\') + nome).toLower();
}

// Reads one key; the stored type follows the field's type: text, integer, flag
// (value > 0), date-time, or a list kept as lines of one text.
class LeitorConfiguracao {
public:
    LeitorConfiguracao(const Registry& registro, QString chave, LeituraFalha& falha)
        : r_(registro), chave_(std::move(chave)), falha_(falha)
    {
    }

    bool existe(const QString& nome) const { return r_.valueExists(chave_, nome); }

    // Read only when present; otherwise the field keeps its value.
    template <class T>
    void valor(const QString& nome, T& campo) const
    {
        if (existe(nome))
            protegido(nome, campo, [&] { le(nome, campo); });
    }

    // Read only when present and within [Minimo, Maximo]: a value out of it is
    // refused as an unreadable one.
    template <class T>
    void valor(const QString& nome, T& campo, qint64 minimo, qint64 maximo) const
    {
        conferido(nome, campo, [&](const T& lido) {
            FaixaConfiguracao::Exige(nome, qint64(lido), minimo, maximo);
            return true;
        });
    }

    // A network port (1-65535), read as a value within its range.
    void porta(const QString& nome, int& campo) const
    {
        valor(nome, campo, FaixaConfiguracao::PortaMinima, FaixaConfiguracao::PortaMaxima);
    }

    // A folder read only when present, and only a full path.
    void pasta(const QString& nome, QString& campo) const
    {
        conferido(nome, campo, [&](const QString& lido) {
            FaixaConfiguracao::ExigePasta(nome, lido);
            return true;
        });
    }

    // A text read only when present and not empty: an empty one keeps the
    // field's value.
    void textoNaoVazio(const QString& nome, QString& campo) const
    {
        conferido(nome, campo, [](const QString& lido) { return !lido.isEmpty(); });
    }

    // A value every saved file holds: missing (a file written by hand), it
    // keeps its default and the log says so; nothing is shown, since nothing
    // was lost.
    template <class T>
    void esperado(const QString& nome, T& campo) const
    {
        if (!existe(nome)) {
            ausente(nome);
            return;
        }
        valor(nome, campo);
    }

    // A serial port name, expected as above; older versions kept it as the
    // port's number counted from 0.
    void portaSerial(const QString& nome, QString& campo) const
    {
        if (!existe(nome)) {
            ausente(nome);
            return;
        }
        protegido(nome, campo, [&] {
            try {
                le(nome, campo);
            } catch (const VekError&) {
                int n = 0;
                le(nome, n);
                campo = QStringLiteral("COM") + QString::number(qint64(n) + 1);
            }
        });
    }

    // Read when present; otherwise the field takes semValor.
    template <class T>
    void valorOu(const QString& nome, T& campo, const T& semValor) const
    {
        if (existe(nome))
            valor(nome, campo);
        else
            campo = semValor;
    }

    // Holds for one run only: a stored value sets the field back to its off state.
    template <class T>
    void soNestaExecucao(const QString& nome, T& campo) const
    {
        if (existe(nome))
            campo = T{};
    }

    // The token under nome is read only when the marker value exists.
    void segredo(const QString& marca, const QString& nome, QString& campo) const
    {
        if (existe(marca))
            valor(nome, campo);
    }

    template <class T>
    void soLido(const QString& nome, T& campo) const
    {
        valor(nome, campo);
    }
    template <class T>
    void soGravado(const QString&, const T&) const
    {
    }
    void pasta(const QString& nome, QString& campo, bool /*gravada*/) const { pasta(nome, campo); }

    // Runs a read of its own; a failure is recorded as any other.
    template <class T, class F>
    void protegido(const QString& nome, T& campo, F&& leitura) const
    {
        const T anterior = campo;
        try {
            leitura();
        } catch (const VekError& e) {
            campo = anterior;
            if (existe(nome))
                falha_.naoLidos.insert(IdValorConfiguracao(chave_, nome), QVariant::fromValue(campo));
            falha_.mensagens << e.message();
            qCWarning(lcConfiguracoes).noquote()
                << QStringLiteral("configuração %1\\%2 não lida (%3); fica o valor padrão").arg(chave_, nome, e.message());
        }
    }

    // Read only when present; the field takes the value read when Confere
    // answers true, keeps its own when false, and a VekError it throws
    // refuses the value as an unreadable one.
    template <class T, class F>
    void conferido(const QString& nome, T& campo, F&& confere) const
    {
        if (!existe(nome))
            return;
        protegido(nome, campo, [&] {
            T lido = campo;
            le(nome, lido);
            if (confere(std::as_const(lido)))
                campo = lido;
        });
    }

    void ausente(const QString& nome) const
    {
        qCInfo(lcConfiguracoes).noquote()
            << QStringLiteral("configuração %1\\%2 ausente; fica o valor padrão").arg(chave_, nome);
    }

    // The read itself: throws VekError when the value is missing or of another type.
    template <class T>
    void le(const QString& nome, T& campo) const
    {
        if constexpr (std::is_same_v<T, QString>) {
            campo = r_.readString(chave_, nome);
        } else if constexpr (std::is_same_v<T, QStringList>) {
            campo = linhas(r_.readString(chave_, nome));
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            campo = r_.readDateTime(chave_, nome);
        } else if constexpr (std::is_same_v<T, bool>) {
            campo = r_.readBool(chave_, nome);
        } else {
            static_assert(std::is_integral_v<T>);
            campo = static_cast<T>(r_.readInteger(chave_, nome));
        }
    }

private:
    static QStringList linhas(const QString& texto)
    {
        if (texto.isEmpty())
            return {};
        static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
        QStringList lista = texto.split(quebra);
        if (lista.last().isEmpty())
            lista.removeLast();
        return lista;
    }

    const Registry& r_;
    QString chave_;
    LeituraFalha& falha_;
};

class GravadorConfiguracao {
public:
    GravadorConfiguracao(Registry& registro, QString chave, QHash<QString, QVariant>& naoLidos)
        : r_(registro), chave_(std::move(chave)), naoLidos_(naoLidos)
    {
    }

    template <class T>
    void valor(const QString& nome, const T& campo)
    {
        // A stored value the load could not read stays as it is while the
        // field still holds the default it got instead.
        const auto naoLido = naoLidos_.find(IdValorConfiguracao(chave_, nome));
        if (naoLido != naoLidos_.end()) {
            if (naoLido.value() == QVariant::fromValue(campo))
                return;
            naoLidos_.erase(naoLido);
        }
        if constexpr (std::is_same_v<T, QString>) {
            r_.writeString(chave_, nome, campo);
        } else if constexpr (std::is_same_v<T, QStringList>) {
            r_.writeString(chave_, nome, campo.join(QStringLiteral("\r\n")));
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            r_.writeDateTime(chave_, nome, campo);
        } else if constexpr (std::is_same_v<T, bool>) {
            r_.writeBool(chave_, nome, campo);
        } else {
            static_assert(std::is_integral_v<T>);
            r_.writeInteger(chave_, nome, static_cast<int>(campo));
        }
    }

    template <class T>
    void valor(const QString& nome, const T& campo, qint64, qint64)
    {
        valor(nome, campo);
    }
    void pasta(const QString& nome, const QString& campo, bool gravada)
    {
        if (gravada)
            valor(nome, campo);
    }
    void textoNaoVazio(const QString& nome, const QString& campo) { valor(nome, campo); }
    void porta(const QString& nome, int campo) { valor(nome, campo); }
    template <class T>
    void esperado(const QString& nome, const T& campo)
    {
        valor(nome, campo);
    }
    void portaSerial(const QString& nome, const QString& campo) { valor(nome, campo); }
    template <class T>
    void valorOu(const QString& nome, const T& campo, const T&)
    {
        valor(nome, campo);
    }
    template <class T>
    void soNestaExecucao(const QString& nome, const T& campo)
    {
        valor(nome, campo);
    }
    // The marker only says that the token is there; its value is a mask.
    void segredo(const QString& marca, const QString& nome, const QString& campo)
    {
        valor(marca, QStringLiteral("**********"));
        valor(nome, campo);
    }
    template <class T>
    void soLido(const QString&, const T&)
    {
    }
    template <class T>
    void soGravado(const QString& nome, const T& campo)
    {
        valor(nome, campo);
    }

private:
    Registry& r_;
    QString chave_;
    QHash<QString, QVariant>& naoLidos_;
};

