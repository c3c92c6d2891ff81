#pragma once
#include <QVariant>

// True for an empty QVariant and for a typed null: what "no value" means for
// a field or a parameter (none of them holds a pointer type).  Read from the
// variant's own flag, inline: the edit and packing paths ask it several times
// for every value.
inline bool semValor(const QVariant &v) noexcept { return v.data_ptr().is_null; }

// True when `v` holds a value of type `t` (typed null or not): the type read
// from the variant's own word, inline, as the edit path asks it for every
// value set.
inline bool doTipo(const QVariant &v, QMetaType t) noexcept { return v.data_ptr().typeInterface() == t.iface(); }
