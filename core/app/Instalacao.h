#pragma once
#include <QString>
#include <QtGlobal>

class TBuffer;

// The binding of this station to a PBX extension: the user lifts the
// extension's handset and dials "#91"; the PBX answers (0x94) with the
// station's code and the extension's index.

// Handler of 0x94: taken when the code is 255 (unbinding) or while a binding
// is awaited; ignored otherwise.
void RecebeInstalacao(const TBuffer& Buffer);

// The wait for a binding, apart from its window. It keeps the binding held
// before the wait and puts it back when the wait ends without a code from
// the PBX (none came, or the one that came was refused).
class TEsperaInstalacao {
public:
    enum class Passo { Aguarda, Confirma };

    static const QString TextoAguardando;

    // Showing the window: the flag is set and the code cleared, so that the
    // answer can be told apart.
    void Inicia();
    // One tick of the window's timer; Confirma when the code came and the
    // programming dump that follows it was received (the decoder clears the
    // waiting flag): the window then asks the confirmation question.
    Passo Tick();
    // The question's text for the received extension.
    QString Pergunta(const QString& Ramal) const;
    // The user confirmed: the new binding stays.
    void Confirma();
    // The user refused: waiting again for another "#91".
    void Recusa();
    // Closing the window: the flag is cleared; a code the PBX sent stays,
    // and without one the previous binding comes back.
    void Encerra();

    int Intervalo() const { return intervalo_; }
    bool Vermelho() const { return intervalo_ == 200; }
    QString Rotulo() const { return rotulo_; }
    bool Ativa() const { return ativa_; }
    bool Confirmada() const { return confirmada_; }

private:
    quint64 respostasAntes_ = 0;
    quint32 codigoAnterior_ = 255;
    int ramalAnterior_ = 0xFFFF;
    int intervalo_ = 500;
    int piscada_ = 0;
    QString rotulo_;
    bool ativa_ = false;
    bool iniciada_ = false;
    bool confirmada_ = false;
};
