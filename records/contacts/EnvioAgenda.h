#pragma once
#include "contactlist/Contato.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class TBuffer;
class TListaContatos;

// One contact bound for the PBX's phone-book memory.
struct TEntradaAgendaPabx {
    enum Situacao { Pendente, Confirmada, Recusada };
    quint8 Posicao = 0;
    QString Digitos;     // "00" + area code + number + "A"
    qint32 Codigo = -1;
    QString Nome;
    Situacao Estado = Pendente;
};

// A contact the upload leaves out, and why.
struct TContatoForaAgenda {
    qint32 Codigo = -1;
    QString Nome;
    QString Motivo;
};

// The PBX keeps 139 entries, at positions 10 to 148.
constexpr int PrimeiraPosicaoAgendaPabx = 10;
constexpr int CapacidadeAgendaPabx = 139;
// Nine bytes of packed digits, the "A" end mark among them.
constexpr int MaximoDigitosAgendaPabx = 17;

// The digits of a main phone for the PBX: "00" + area code + number + "A";
// empty when it holds anything but digits or does not fit the entry.
QString DigitosAgendaPabx(const TRTelefoneContato& Telefone);

// The entries for the cache in list order: shared contacts only (the PBX's
// memory is seen by every extension), at most the PBX's capacity. The ones
// left out for their number go to Fora.
std::vector<TEntradaAgendaPabx> MontaEnvioAgenda(const TListaContatos& Lista, std::vector<TContatoForaAgenda>* Fora);

// Sends the entries one at a time, each after the PBX answered the previous
// one; an entry the PBX refuses is kept as refused. When the link drops a
// frame unanswered (lost link, PBX silent), the same entry is sent again on
// the next check, so the upload resumes where it stopped. The frames are
// followed as requests of the PBX link (PedidosPabx).
class TEnvioAgenda : public QObject {
    Q_OBJECT
public:
    explicit TEnvioAgenda(QObject* parent = nullptr);

    // Queues one frame; the frame's number, or nothing when there is no link.
    std::function<std::optional<quint64>(quint8 Posicao, const QString& Digitos)> Envia;

    static constexpr int IntervaloVerificacao = 500;

    void Inicia(std::vector<TEntradaAgendaPabx> Entradas);
    void Cancela();
    // The timer's check: resends what the link gave up on.
    void Verifica();

    bool EmAndamento() const { return ativo_; }
    // The last frame got no answer and the upload waits for the link.
    bool AguardandoLink() const { return semLink_; }
    // Entries sent again after the link gave them up.
    int Reenvios() const { return reenvios_; }
    const std::vector<TEntradaAgendaPabx>& Entradas() const { return entradas_; }
    int Respondidas() const;
    int Contagem(TEntradaAgendaPabx::Situacao Estado) const;

signals:
    void Progresso(int Respondidas, int Total);
    void Concluido();

private:
    void EnviaProxima();
    // The PBX answered the frame Numero, or the link gave it up.
    void Respondida(quint64 Numero, const TBuffer& Resposta);
    void Perdida(quint64 Numero);

    QTimer timer_;
    std::vector<TEntradaAgendaPabx> entradas_;
    size_t atual_ = 0;
    std::optional<quint64> pendente_;
    bool ativo_ = false;
    bool semLink_ = false;
    int reenvios_ = 0;
};

// The upload of the program.
TEnvioAgenda& EnvioAgenda();
