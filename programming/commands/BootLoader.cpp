/*
 * Builds the firmware-update frame, marked as expecting no answer, and queues it directly on the
 * PBX link instead of on the change lists.
 */
#include "programming/commands/BootLoader.h"

#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"

std::unique_ptr<TBuffer> QuadroBootLoader()
{
    auto b = std::make_unique<TBuffer>(false, 0x92);
    b->AdicionaByte(0x00);
    b->AdicionaByte(0x6C);
    b->Finaliza();
    b->Resposta = TBuffer::SemResposta;
    return b;
}

bool EnviaProgBootLoader()
{
    return EnviaPabx(QuadroBootLoader());
}
