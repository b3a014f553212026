/*
 * Stores one 32-bit mask per layer and answers whether two layers collide. Set writes both halves
 * of a pair, which keeps the table symmetric, so a reader may look at either row. LoadLayerMatrix
 * parses content into plain rows first, then merges them through Set into a fresh matrix, and
 * replaces the caller's matrix only after every row was read.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerCount; }

bool ReadRow(const nlohmann::json& row, size_t index, LayerMask& mask) {
    if (row.is_number_integer() || row.is_number_unsigned()) {
        const int64_t value = row.get<int64_t>();
        // An unsigned number too large for int64_t turns negative in the conversion and is
        // rejected here as well.
        if (value < 0 || value > int64_t{AllLayers}) {
            Log::Error("Layer matrix: row {} is not a 32-bit mask: {}", index, value);
            return false;
        }
        mask = static_cast<LayerMask>(value);
        return true;
    }
    if (row.is_array()) {
        // The exact length also keeps the shift by m below 32.
        if (row.size() != static_cast<size_t>(LayerCount)) {
            Log::Error("Layer matrix: row {} has {} entries, expected {}", index, row.size(), LayerCount);
            return false;
        }
        mask = 0;
        for (size_t m = 0; m < row.size(); ++m) {
            const auto& cell = row[m];
            bool collide;
            if (cell.is_boolean()) {
                collide = cell.get<bool>();
            } else if (cell.is_number_integer() && (cell.get<int64_t>() == 0 || cell.get<int64_t>() == 1)) {
                collide = cell.get<int64_t>() == 1;
            } else {
                Log::Error("Layer matrix: row {} entry {} is not a boolean", index, m);
                return false;
            }
            if (collide) mask |= LayerMask{1} << m;
        }
        return true;
    }
    Log::Error("Layer matrix: row {} is neither a mask nor an array", index);
    return false;
}

}  // namespace

bool LayerMatrix::Collides(int a, int b) const {
    // Layers out of range collide with nothing, and Mask agrees by returning 0.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (m_Masks[a] >> b) & 1u;
}

void LayerMatrix::Set(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layer matrix: layers ({}, {}) are outside 0..31", a, b);
        return;
    }
    if (collide) {
        // Both directions change together; for a == b the two lines touch the same bit.
        m_Masks[a] |= LayerMask{1} << b;
        m_Masks[b] |= LayerMask{1} << a;
    } else {
        m_Masks[a] &= ~(LayerMask{1} << b);
        m_Masks[b] &= ~(LayerMask{1} << a);
    }
}

LayerMask LayerMatrix::Mask(int layer) const { return ValidLayer(layer) ? m_Masks[layer] : 0; }

bool LoadLayerMatrix(const nlohmann::json& json, LayerMatrix& out) {
    if (!json.is_array()) {
        Log::Error("Layer matrix: expected an array of rows, got {}", json.type_name());
        return false;
    }
    if (json.size() > static_cast<size_t>(LayerCount)) {
        Log::Error("Layer matrix: {} rows, at most {} expected", json.size(), LayerCount);
        return false;
    }
    std::array<LayerMask, LayerCount> rows;
    // Prefilled so that rows absent from the content collide with everything.
    rows.fill(AllLayers);
    for (size_t n = 0; n < json.size(); ++n)
        if (!ReadRow(json[n], n, rows[n])) return false;

    LayerMatrix matrix;
    for (int a = 0; a < LayerCount; ++a) {
        // Starting at b = a visits each unordered pair once, so a disagreement is reported once.
        // With a single row 4, layer 0 accepts only layer 2; pair (0, 1) reads 0 against the
        // prefilled 1, warns and ends up off.
        for (int b = a; b < LayerCount; ++b) {
            const bool ab = (rows[a] >> b) & 1u;
            const bool ba = (rows[b] >> a) & 1u;
            if (ab != ba) Log::Warning("Layer matrix: layers {} and {} disagree; they will not collide", a, b);
            matrix.Set(a, b, ab && ba);
        }
    }
    out = matrix;
    return true;
}

}  // namespace engine
