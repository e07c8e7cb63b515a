/*
 * Keeps the phone-book entries the PBX upload writes and answers each upload frame with 0x83 and
 * an accept or refuse byte. The agenda is a child of the simulator, so AgendaSimulada finds it
 * there or creates it once, and the creation registers the frame handler. ExecutaAgendaSimulada
 * reads and changes Entradas, Recusar and Recebidas from text commands.
 */
#include "AgendaSimulador.h"

#include "SimuladorPabx.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <stdexcept>

TAgendaSimulada::TAgendaSimulada(TSimuladorPabx& sim) : QObject(&sim)
{
    // Position, two 0xFF bytes, then nine bytes of packed digits.
    sim.Registra(0xAE, [this, s = &sim](const TBuffer& p, TCanalSimulador& c) {
        // Extended frames and frames failing the TemDados(3, 12) check are refused without being
        // counted.
        if (p.Estendido || !p.TemDados(3, 12)) {
            s->Responde(c, 0x83, QByteArray(1, char(0)), p.Tamanho);
            return;
        }
        ++Recebidas;
        const int posicao = p.LeByte(3);
        if (Recusar.contains(posicao)) {
            s->Responde(c, 0x83, QByteArray(1, char(0)), p.Tamanho);
            return;
        }
        // The nine bytes after the two 0xFF bytes become the digits; a repeated position replaces
        // the earlier digits.
        Entradas[posicao] = TProgramacaoSimulada::DescompactaDigitos(p.Quadro().mid(6, 9), 0);
        s->Responde(c, 0x83, QByteArray(1, char(1)), p.Tamanho);
    });
}

TAgendaSimulada& AgendaSimulada(TSimuladorPabx& sim)
{
    // Only direct children are searched, so there is one agenda per simulator however often this
    // runs.
    if (auto* a = sim.findChild<TAgendaSimulada*>(QString(), Qt::FindDirectChildrenOnly))
        return *a;
    return *new TAgendaSimulada(sim);
}

bool ExecutaAgendaSimulada(TSimuladorPabx& sim, const QStringList& p, QStringList& saida)
{
    if (p.value(0).toLower() != QLatin1String("agenda"))
        return false;
    TAgendaSimulada& a = AgendaSimulada(sim);
    const QString sub = p.value(1).toLower();
    if (sub.isEmpty()) {
        // std::map lists positions in ascending order.
        for (const auto& [posicao, digitos] : a.Entradas)
            saida << QStringLiteral("AG %1 %2").arg(posicao).arg(digitos);
    } else if (sub == QLatin1String("recusa")) {
        for (const QString& t : p.mid(2)) {
            bool ok = false;
            const int posicao = t.toInt(&ok);
            // A position is one byte of the frame, so only 0 to 255 can match. Positions before a
            // bad word stay refused: "agenda recusa 3 x" adds 3, then throws.
            if (!ok || posicao < 0 || posicao > 255)
                throw std::invalid_argument("posição inválida: " + t.toStdString());
            a.Recusar.insert(posicao);
        }
    } else if (sub == QLatin1String("aceita")) {
        a.Recusar.clear();
    } else if (sub == QLatin1String("limpa")) {
        a.Entradas.clear();
        a.Recebidas = 0;
    } else {
        throw std::invalid_argument("use agenda, agenda recusa P..., agenda aceita ou agenda limpa");
    }
    return true;
}
