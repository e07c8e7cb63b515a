#pragma once
#include <QString>
#include <QtGlobal>

class TBuffer;
class TComunicacao;

// What a link needs from its owner, the communication object: the shared link
// state and lamps, the router, the settings it reads and the connect toggle.
// Tests put a small fake in its place.
class TControleLink {
public:
    virtual ~TControleLink() = default;

    // Shared link state 0-6 (0 "Desconectado", 2 "Conectado", 3-5 busy).
    virtual quint8 EstadoLink() const = 0;
    virtual void AtualizaEstado(quint8 Estado) = 0;
    virtual void SinalizaTX() = 0;
    virtual void SinalizaRX() = 0;

    // Hands a valid received frame to the router.
    virtual void DespachaBuffer(TComunicacao& Link, TBuffer& Buffer) = 0;
    // The link wrote Buffer (its first try or a repeat).
    virtual void QuadroEscrito(TComunicacao& Link, const TBuffer& Buffer)
    {
        (void)Link;
        (void)Buffer;
    }
    // The user gave up on a link that does not answer: stop it.
    virtual void AlternaConexao() = 0;

    // Settings read by the links.
    virtual bool ModoEscuta() const = 0;
    virtual bool AutoReconecta() const = 0;
    virtual int TimeOutSerial() const = 0;
};
