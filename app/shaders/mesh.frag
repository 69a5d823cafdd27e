#version 330 core
// The key light with its soft shadow, a sky/ground ambient and distance fog; or the plain
// colour for unlit surfaces (fog still applies, so distant things sit in the same air).
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
in vec3 vShadow;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uTextured;  // skipping the sample saves fill time on software rasterisers
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the shadow map, in its 0..1 coordinates
uniform float uShadowStrength;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end

out vec4 fragColor;

// Four bilinear comparisons spread over a 4x4 texel square: a soft edge about three texels
// wide for the price of four taps.
float Sunlit() {
  if (uShadows == 0 || vShadow.z >= 1.0) return 1.0;
  float t = uShadowTexel;
  float sum = texture(uShadowMap, vShadow + vec3(-t, -t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(t, -t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(-t, t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(t, t, 0.0));
  return mix(1.0, sum * 0.25, uShadowStrength);
}

void main() {
  vec4 c = uColor * vColor;
  if (uTextured == 1) c *= texture(uTexture, vUv);
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    float diffuse = facing > 0.0 ? facing * Sunlit() : 0.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    c.rgb *= ambient + uLightColor * diffuse;
  }
  if (uFog == 1) {
    float f = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
