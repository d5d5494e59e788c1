#pragma once

// "Önizleme"
