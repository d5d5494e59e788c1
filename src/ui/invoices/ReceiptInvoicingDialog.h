#pragma once

// "Faturalandır"
